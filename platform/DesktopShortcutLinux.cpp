// The desktop shortcut as a Desktop Entry (freedesktop Desktop Entry
// format, version 1.5), written whole or not at all.
#include "platform/DesktopShortcut.h"

#include "platform/CodePages.h"
#include "platform/FileHandle.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace shortcut {
namespace {

constexpr std::string_view LinkExtension = ".lnk";
constexpr std::string_view EntryExtension = ".desktop";

std::string_view WithoutExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

// The escapes of every string value: backslash, and the characters a value
// cannot hold as they are.
std::string EscapeValue(std::string_view utf8) {
    std::string out;
    for (const char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// One argument of Exec: in double quotes, with '"', '`', '$' and '\' escaped
// by a backslash, and '%' doubled since field codes begin with it.
std::string QuoteExecArgument(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += '\\';
        }
        if (c == '%') {
            out += '%';
        }
        out += c;
    }
    return out + "\"";
}

// The temporary file beside the entry, removed unless committed.
class TTempFile {
public:
    explicit TTempFile(std::string pattern)
        : path_(std::move(pattern)), file_(::mkstemp(path_.data())) {}
    ~TTempFile() {
        if (Ok() && !committed_) {
            ::unlink(path_.c_str());
        }
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    bool Ok() const { return file_.Valid(); }
    bool Write(std::string_view bytes) { return !file_.WriteAll(bytes); }
    // Closes the file with the given mode and moves it over the destination.
    bool CommitAs(const std::string& destination, mode_t mode) {
        if (::fchmod(static_cast<int>(file_.NativeHandle()), mode) != 0 || !file_.Flush() ||
            !file_.Close()) {
            return Discard();
        }
        if (::rename(path_.c_str(), destination.c_str()) != 0) {
            return Discard();
        }
        committed_ = true;
        return true;
    }

private:
    bool Discard() {
        ::unlink(path_.c_str());
        committed_ = true; // nothing left to remove
        return false;
    }

    std::string path_;
    platform::TFileHandle file_;
    bool committed_ = false;
};

} // namespace

std::string EntryFileName(std::string_view linkName) {
    if (linkName.size() >= LinkExtension.size() &&
        linkName.substr(linkName.size() - LinkExtension.size()) == LinkExtension) {
        linkName.remove_suffix(LinkExtension.size());
    }
    return std::string(linkName) + std::string(EntryExtension);
}

std::string DesktopEntryText(std::string_view target, std::string_view workingFolder,
                             std::string_view linkName) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EscapeValue(WithoutExtension(linkName)) +
           "\n"
           "Exec=" +
           EscapeValue(QuoteExecArgument(target)) +
           "\n"
           "Path=" +
           EscapeValue(workingFolder) +
           "\n"
           "Terminal=false\n";
}

} // namespace shortcut

void CreateShortcut(std::u16string_view target, TAnsiStringView arguments,
                    std::u16string_view workingFolder, std::u16string_view linkFolder,
                    std::u16string_view linkName) {
    using codepages::WideToUtf8;
    (void)arguments; // the program's shortcut starts it without arguments
    const std::string folder = WideToUtf8(linkFolder);
    const std::string name = WideToUtf8(linkName);
    const std::string path = folder + "/" + shortcut::EntryFileName(name);
    shortcut::TTempFile temp(folder + "/.sendara-shortcut-XXXXXX");
    if (!temp.Ok() || !temp.Write(shortcut::DesktopEntryText(WideToUtf8(target),
                                                             WideToUtf8(workingFolder), name))) {
        return;
    }
    temp.CommitAs(path, 0755);
}
