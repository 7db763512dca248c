// zfcli extract ARCHIVE DEST [--include MASK]... [--exclude MASK]...
//   [--overwrite always|never|prompt|ifnewer|ifolder] [--password TEXT] [--keep-corrupted]
//
// Extracts the selected items below DEST. A progress bar on a terminal, one
// line per failed item (which is then ignored) and per damaged item kept.
// Exit status: 0 when every selected item verified, 1 when some failed, were
// kept damaged or were skipped, 2 when the archive could not be opened or the
// command line is wrong. Ctrl-C or a request to terminate stops the run before
// the next piece of data, removes the file being written and exits with the
// status the request asks for (130 or 143 on Linux, STATUS_CONTROL_C_EXIT on
// Windows).

#include "Commands.h"
#include "ProgressBar.h"
#include "Terminal.h"
#include "TerminalPrompts.h"

#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"
#include "platform/StopRequest.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Serves both the registration below and the message RunExtract prints, so the two cannot differ.
constexpr std::string_view Usage =
    "ARCHIVE DEST [--include MASK]... [--exclude MASK]... "
    "[--overwrite always|never|prompt|ifnewer|ifolder] [--password TEXT] [--keep-corrupted]";

// ParseArgs fills this with text already converted from UTF-8; the initial values apply when an
// option is absent.
struct TExtractArgs {
    std::u16string Archive;
    std::u16string Destination;
    std::vector<std::u16string> Includes;
    std::vector<std::u16string> Excludes;
    TZFOverwriteMode Overwrite = omAlways;
    // Unset differs from empty: an empty --password value still sets the archiver's Password,
    // while leaving the option out keeps it untouched.
    std::optional<TAnsiString> Password;
    bool KeepCorrupted = false;
};

// Matches whole words, case included; an unknown word gives nullopt, which makes ParseArgs reject
// the command line.
std::optional<TZFOverwriteMode> OverwriteModeOf(std::string_view word) {
    constexpr std::pair<std::string_view, TZFOverwriteMode> Modes[] = {{"always", omAlways},
                                                                       {"never", omNever},
                                                                       {"prompt", omPrompt},
                                                                       {"ifnewer", omIfNewer},
                                                                       {"ifolder", omIfOlder}};
    for (const auto& [name, mode] : Modes) {
        if (word == name) {
            return mode;
        }
    }
    return std::nullopt;
}

// Options and the two positional arguments may come in any order. Masks accumulate, while a
// repeated --overwrite or --password replaces the earlier value. A word that does not start with
// "--" counts as positional, even "-x", and any number of these other than two gives nullopt.
std::optional<TExtractArgs> ParseArgs(std::span<char* const> args) {
    TExtractArgs parsed;
    std::vector<std::string_view> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An option that needs a value but stands last fails its own branch and is rejected by the
        // "--" test further down. A value is taken as it stands, so "--include --x" uses "--x" as
        // the mask.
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
    // Masks given by the user replace this default rather than add to it.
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
    // The handlers capture this, so the report must stay at one address and exist for as long as
    // the archiver may call them. Handlers that print a message clear the bar first, since both
    // share standard error.
    TExtractReport(TZipArchiver& archiver, bool terminal, const platform::TStopRequestWatch& stop)
        : bar_(std::cerr), terminal_(terminal), stop_(stop) {
        archiver.OnProcessFileFailure = [this](TZFBaseArchiver&, const std::u16string& name,
                                               TZFProcessOperation, int, int,
                                               const std::u16string& message, TZFAction& action) {
            bar_.Clear();
            std::cerr << "failed: " << codepages::WideToUtf8(name) << ": "
                      << codepages::WideToUtf8(message) << '\n';
            ++failed_;
            // The item is given up and the run goes on; failed_ is what later keeps the exit
            // status from being 0.
            action = fxaIgnore;
        };
        archiver.OnDiskFull = [this](TZFBaseArchiver&, int, const std::u16string&, bool& cancel) {
            bar_.Clear();
            std::cerr << "stopped: the destination is full\n";
            // Remembered so that the exit status is 1 even if ExtractFiles returns normally after
            // the cancel.
            diskFull_ = true;
            cancel = true;
        };
        archiver.OnFileProgress = [this](TZFBaseArchiver& sender, const std::u16string& name,
                                         double progress, TZFProcessOperation,
                                         TZFProgressPhase phase, bool& cancel) {
            // Combined with the incoming value so that a cancel already set is not withdrawn.
            cancel = cancel || stop_.Requested();
            // KeptCorruptedCount is a running total, so a rise noticed at the end of an item means
            // that this item was kept damaged. With 2 noted and 3 reported, the message is printed
            // and 3 is noted for the next comparison.
            if (phase == ppEnd && sender.KeptCorruptedCount() > keptCorrupted_) {
                keptCorrupted_ = sender.KeptCorruptedCount();
                bar_.Clear();
                std::cerr << "kept, but failed its checks: " << codepages::WideToUtf8(name) << '\n';
            }
            if (terminal_) {
                bar_.SetItem(codepages::WideToUtf8(name), progress);
            }
        };
        archiver.OnOverallProgress = [this](TZFBaseArchiver&, double progress, TZFProcessOperation,
                                            TZFProgressPhase, bool& cancel) {
            cancel = cancel || stop_.Requested();
            if (terminal_) {
                bar_.SetOverall(progress);
            }
        };
    }

    ~TExtractReport() { bar_.Clear(); }

    int Failures() const { return failed_ + keptCorrupted_; }
    bool StoppedByFullDisk() const { return diskFull_; }

private:
    TProgressBar bar_;
    bool terminal_;
    const platform::TStopRequestWatch& stop_;
    int failed_ = 0;
    int keptCorrupted_ = 0;
    bool diskFull_ = false;
};

// A failure to open gives 2 and later trouble gives 1, but once extraction has begun a stop
// request's own exit code takes precedence over both 0 and 1.
int Extract(const TExtractArgs& args) {
    // Questions need both streams, one to show the text and one to read the answer. The progress
    // bar needs standard error alone, so it still appears when input is piped.
    const bool terminal = InputIsTerminal() && ErrorIsTerminal();
    // Outlives the archiver: the file being written is removed before a stop
    // request is answered.
    const platform::TStopRequestWatch stop;
    TZipArchiver archiver;
    TTerminalPrompts prompts(terminal);
    archiver.SetPrompts(&prompts);
    ApplySettings(args, archiver);
    TExtractReport report(archiver, ErrorIsTerminal(), stop);
    try {
        // Kept in its own try block so that a failure here can be told from one during extraction.
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return ExitNotOpened;
    }
    try {
        archiver.ExtractFiles();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        // The stop request is tested here and again after a normal return, so its exit code wins
        // whichever way ExtractFiles ends.
        return stop.Requested() ? stop.ExitCode() : ExitItemsFailed;
    }
    if (stop.Requested()) {
        return stop.ExitCode();
    }
    // With 10 items selected and 9 processed, the status is 1 even if no failure was reported.
    const bool allDone = archiver.ProcessedCount() == archiver.SelectedCount();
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

// Runs during static initialisation, before main looks up the name. TCommand holds views, so the
// texts passed here must last as long as the registry; literals do.
const bool Registered = RegisterCommand({"extract", Usage, RunExtract});

} // namespace
