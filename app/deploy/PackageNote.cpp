#include "app/deploy/PackageNote.h"

#include "app/InstallState.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "platform/MoveIntoPlace.h"

#include <algorithm>
#include <charconv>

namespace {

bool IsDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A name of a file in the note's own folder: an installation opens the
// package and copies the invoice by these names, and must not be led to a
// file elsewhere (a root's run copying /etc/shadow where every user reads).
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

// A decimal number that fills the whole field.
bool ReadNumber(std::string_view text, std::int64_t& number) {
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && stop == text.data() + text.size();
}

} // namespace

std::string FormatPackageNote(const TPackageNote& note) {
    std::string text;
    const auto line = [&text](std::string_view key, std::string_view value) {
        if (!value.empty()) {
            text += std::string(key) + "=" + std::string(value) + "\n";
        }
    };
    line("school-year", note.SchoolYear);
    line("identifier", note.Identifier);
    line("customer", note.Customer);
    line("invoice", note.Invoice);
    line("package", note.Package);
    line("size", note.Size >= 0 ? std::to_string(note.Size) : std::string());
    line("etag", note.ETag);
    line("last-modified", note.LastModified);
    line("sha256", note.Sha256);
    if (!note.Pieces.empty()) {
        line("piece-size", std::to_string(note.PieceSize));
        for (const std::string& piece : note.Pieces) {
            line("piece-sha256", piece);
        }
    }
    return text;
}

std::optional<TPackageNote> ParsePackageNote(std::string_view text) {
    TPackageNote note;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        if (key == "school-year") {
            note.SchoolYear = value;
        } else if (key == "identifier") {
            note.Identifier = value;
        } else if (key == "customer") {
            note.Customer = value;
        } else if (key == "invoice") {
            note.Invoice = value;
        } else if (key == "package") {
            note.Package = value;
        } else if (key == "size") {
            if (!ReadNumber(value, note.Size) || note.Size < 0) {
                return std::nullopt;
            }
        } else if (key == "etag") {
            note.ETag = value;
        } else if (key == "last-modified") {
            note.LastModified = value;
        } else if (key == "sha256") {
            note.Sha256 = value;
        } else if (key == "piece-size") {
            if (!ReadNumber(value, note.PieceSize) || note.PieceSize <= 0) {
                return std::nullopt;
            }
        } else if (key == "piece-sha256") {
            if (!IsDigest(value)) {
                return std::nullopt;
            }
            note.Pieces.push_back(value);
        }
        // Other keys are a later version's: kept out of the way.
    }
    if (!IsPlainFileName(note.Package) ||
        (!note.Invoice.empty() && !IsPlainFileName(note.Invoice)) || note.Size < 0 ||
        !IsDigest(note.Sha256)) {
        return std::nullopt;
    }
    if (!note.Pieces.empty() &&
        (note.PieceSize <= 0 ||
         std::ssize(note.Pieces) != (note.Size + note.PieceSize - 1) / note.PieceSize)) {
        return std::nullopt;
    }
    return note;
}

std::optional<TPackageNote> ReadPackageNote(std::u16string_view folder) {
    // A note of a package of gigabytes is a few dozen kilobytes.
    std::string text(1 << 20, '\0');
    try {
        platform::TFileHandle file(
            FileInFolder(folder, PackageNoteFileName), platform::TFileAccess::Read,
            platform::ShareRead | platform::ShareWrite, platform::TFileCreation::OpenExisting);
        text.resize(static_cast<std::size_t>(file.ReadAt(text.data(), std::ssize(text), 0)));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    return ParsePackageNote(text);
}

void WritePackageNote(std::u16string_view folder, const TPackageNote& note) {
    const std::u16string final = FileInFolder(folder, PackageNoteFileName);
    const std::u16string temporary = final + u".part";
    const std::string text = FormatPackageNote(note);
    {
        platform::TFileHandle file = platform::CreateFileForWriting(temporary);
        if (const std::error_code error = file.WriteAll(text)) {
            platform::RemoveFile(temporary);
            throw std::system_error(error, "the package's note cannot be written");
        }
        if (!file.Close()) {
            platform::RemoveFile(temporary);
            throw std::system_error(std::make_error_code(std::errc::io_error),
                                    "the package's note cannot be written");
        }
    }
    if (const std::error_code error = platform::MoveIntoPlace(temporary, final)) {
        platform::RemoveFile(temporary);
        throw std::system_error(error, "the package's note cannot be put in place");
    }
}
