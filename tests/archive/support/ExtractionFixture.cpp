/*
 * Writes an archive to disk, opens it, extracts it and turns the results into strings that tests
 * can compare. The constructor taking items builds the bytes and hands them to the other one,
 * which leaves the archive open, so a test only sets masks and options before calling Run. Output
 * and Tree then look at the disk, while Trace reads the recorded events.
 */
#include "support/ExtractionFixture.h"

#include "platform/CodePages.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace archivetest {

namespace {

const char* PhaseName(TZFProgressPhase phase) {
    switch (phase) {
    case ppStart:
        return "start";
    case ppProcess:
        return "process";
    default:
        return "end";
    }
}

} // namespace

TExtraction::TExtraction(const std::string& archiveBytes) {
    ziptest::WriteFile(Dir / "archive.zip", archiveBytes);
    Archiver.Name = "Archiver";
    Archiver.FileName = (Dir / "archive.zip").u16string();
    Archiver.BaseDir = Out().u16string();
    // Recorder is a member and so already attached here. An archive that cannot be opened throws
    // out of the constructor.
    Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
}

TExtraction::TExtraction(const std::vector<ziptest::ZipItem>& items)
    : TExtraction(BuildArchive(items)) {}

void TExtraction::Run() {
    // The mask stays in the list, so a second Run adds nothing.
    if (Archiver.FileMasks.Count() == 0) {
        Archiver.FileMasks.Add(u"*.*");
    }
    Archiver.ExtractFiles();
}

std::string TExtraction::Output(const std::string& relative) const {
    const auto path = Out() / relative;
    // With an error code the check does not throw for a path that cannot be examined. A folder
    // also counts as "<missing>".
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return "<missing>";
    }
    return ziptest::ReadFile(path);
}

std::vector<std::string> TExtraction::Tree() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir.Path())) {
        paths.push_back(std::filesystem::relative(entry.path(), Dir.Path()).generic_string());
    }
    // Directory iteration has no fixed order. The list includes "archive.zip" itself.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> TExtraction::Trace() const {
    std::vector<std::string> lines;
    for (const TEventRecord& e : Recorder.Events) {
        std::string line = e.Event;
        if (e.Event == "overall" || e.Event == "file") {
            char figures[48];
            std::snprintf(figures, sizeof figures, " %s %.1f", PhaseName(e.Phase), e.Progress);
            line += figures;
        }
        if (e.Event == "failure") {
            // A failure line puts the number before the name, as in "failure 12 a.txt".
            line += " " + std::to_string(e.NativeError);
        }
        if (!e.Name.empty()) {
            line += " " + codepages::WideToUtf8(e.Name);
        }
        lines.push_back(line);
    }
    return lines;
}

ziptest::ZipItem FileItem(std::string name, std::string data, std::uint16_t method) {
    ziptest::ZipItem item;
    item.Name = std::move(name);
    item.Data = std::move(data);
    item.Method = method;
    return item;
}

ziptest::ZipItem FolderItem(std::string name, std::uint32_t attributes) {
    ziptest::ZipItem item;
    item.Name = std::move(name);
    item.ExternalAttributes = attributes;
    return item;
}

std::string BuildArchive(std::vector<ziptest::ZipItem> items) {
    ziptest::ZipSpec layout;
    layout.Items = std::move(items);
    return ziptest::BuildZip(layout).Bytes;
}

} // namespace archivetest
