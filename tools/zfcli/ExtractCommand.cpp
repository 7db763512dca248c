// zfcli extract ARCHIVE DEST [--include MASK]... [--exclude MASK]...
//   [--overwrite always|never|prompt|ifnewer|ifolder] [--password TEXT] [--keep-corrupted]
//
// Extracts the selected items below DEST. A progress bar on a terminal, one
// line per failed item (which is then ignored). Exit status: 0 when every
// selected item verified, 1 when some failed or were skipped, 2 when the
// archive could not be opened or the command line is wrong.

#include "Commands.h"
#include "ProgressBar.h"
#include "Terminal.h"
#include "TerminalPrompts.h"

#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view Usage =
    "ARCHIVE DEST [--include MASK]... [--exclude MASK]... "
    "[--overwrite always|never|prompt|ifnewer|ifolder] [--password TEXT] [--keep-corrupted]";

struct TExtractArgs {
    std::u16string Archive;
    std::u16string Destination;
    std::vector<std::u16string> Includes;
    std::vector<std::u16string> Excludes;
    TZFOverwriteMode Overwrite = omAlways;
    std::optional<std::string> Password; // Windows-1252
    bool KeepCorrupted = false;
};

std::optional<TZFOverwriteMode> OverwriteModeOf(std::string_view word) {
    constexpr std::pair<std::string_view, TZFOverwriteMode> modes[] = {{"always", omAlways},
                                                                       {"never", omNever},
                                                                       {"prompt", omPrompt},
                                                                       {"ifnewer", omIfNewer},
                                                                       {"ifolder", omIfOlder}};
    for (const auto& [name, mode] : modes) {
        if (word == name) {
            return mode;
        }
    }
    return std::nullopt;
}

std::optional<TExtractArgs> ParseArgs(std::span<char* const> args) {
    TExtractArgs parsed;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--keep-corrupted") {
            parsed.KeepCorrupted = true;
        } else if (arg == "--include" && hasValue) {
            parsed.Includes.push_back(codepages::Utf8ToWide(args[++i]));
        } else if (arg == "--exclude" && hasValue) {
            parsed.Excludes.push_back(codepages::Utf8ToWide(args[++i]));
        } else if (arg == "--password" && hasValue) {
            parsed.Password = codepages::Utf8ToAnsi(args[++i]);
        } else if (arg == "--overwrite" && hasValue) {
            const auto mode = OverwriteModeOf(args[++i]);
            if (!mode) {
                return std::nullopt;
            }
            parsed.Overwrite = *mode;
        } else if (arg.starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        return std::nullopt;
    }
    parsed.Archive = codepages::Utf8ToWide(positional[0]);
    parsed.Destination = codepages::Utf8ToWide(positional[1]);
    if (parsed.Includes.empty()) {
        parsed.Includes.push_back(u"*.*");
    }
    return parsed;
}

void ApplySettings(const TExtractArgs& args, TZipArchiver& archiver) {
    archiver.FileName = args.Archive;
    archiver.BaseDir = args.Destination;
    for (const std::u16string& mask : args.Includes) {
        archiver.FileMasks.Add(mask);
    }
    for (const std::u16string& mask : args.Excludes) {
        archiver.ExclusionMasks.Add(mask);
    }
    archiver.Options.OverwriteMode = args.Overwrite;
    archiver.ExtractCorruptedFiles = args.KeepCorrupted;
    if (args.Password) {
        archiver.Password = *args.Password;
    }
}

// What the run reports on the terminal and what the exit status is made of.
class TExtractReport {
public:
    TExtractReport(TZipArchiver& archiver, bool terminal) : Bar(std::cerr), Terminal(terminal) {
        archiver.OnProcessFileFailure = [this](TZFBaseArchiver&, const std::u16string& name,
                                               TZFProcessOperation, int, int,
                                               const std::u16string& message, TZFAction& action) {
            Bar.Clear();
            std::cerr << "failed: " << codepages::WideToUtf8(name) << ": "
                      << codepages::WideToUtf8(message) << '\n';
            ++Failed;
            action = fxaIgnore;
        };
        archiver.OnDiskFull = [this](TZFBaseArchiver&, int, const std::u16string&, bool& cancel) {
            Bar.Clear();
            std::cerr << "stopped: the destination is full\n";
            DiskFull = true;
            cancel = true;
        };
        if (!Terminal) {
            return;
        }
        archiver.OnFileProgress = [this](TZFBaseArchiver&, const std::u16string& name,
                                         double progress, TZFProcessOperation, TZFProgressPhase,
                                         bool&) {
            Bar.SetItem(codepages::WideToUtf8(name), progress);
        };
        archiver.OnOverallProgress = [this](TZFBaseArchiver&, double progress, TZFProcessOperation,
                                            TZFProgressPhase, bool&) { Bar.SetOverall(progress); };
    }

    ~TExtractReport() { Bar.Clear(); }

    int Failures() const { return Failed; }
    bool StoppedByFullDisk() const { return DiskFull; }

private:
    TProgressBar Bar;
    bool Terminal;
    int Failed = 0;
    bool DiskFull = false;
};

int Extract(const TExtractArgs& args) {
    const bool terminal = InputIsTerminal() && ErrorIsTerminal();
    TZipArchiver archiver;
    TTerminalPrompts prompts(terminal);
    archiver.SetPrompts(&prompts);
    ApplySettings(args, archiver);
    TExtractReport report(archiver, ErrorIsTerminal());
    try {
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return ExitNotOpened;
    }
    try {
        archiver.ExtractFiles();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return ExitItemsFailed;
    }
    const bool allDone = archiver.ProcessedCount == archiver.SelectedCount;
    return allDone && report.Failures() == 0 && prompts.Declined() == 0 &&
                   !report.StoppedByFullDisk()
               ? ExitOk
               : ExitItemsFailed;
}

int RunExtract(std::span<char* const> args) {
    const std::optional<TExtractArgs> parsed = ParseArgs(args);
    if (!parsed) {
        std::cerr << "usage: zfcli extract " << Usage << '\n';
        return ExitNotOpened;
    }
    return Extract(*parsed);
}

const bool registered = RegisterCommand({"extract", Usage, RunExtract});

} // namespace
