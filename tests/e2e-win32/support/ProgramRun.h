#pragma once

// One run of the Win32 program against the demo service, as a user makes it:
// the window shown, the demo school signed in, "Bajar Ficheros" pressed and
// the whole run let through; every message box's text noted instead of shown.
// The user's folders are fresh temporary ones given straight to the program.
//
//     const TTempUserFolders folders;
//     TProgramRun run(folders, {serviceUrl, packageUrl});
//     run.Program().Flow.HTTP.StallLimit = 500ms;   // before the run
//     run.Run();
//     EXPECT_TRUE(run.Finished());

#include "app/MessageBoxes.h"
#include "app/win32/Program.h"
#include "platform/CodePages.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

struct TTempUserFolders {
    ziptest::TempDir Documents;
    ziptest::TempDir Desktop;

    TStartFolders Start() const;
    std::filesystem::path InstallFolder() const;
};

class TProgramRun {
public:
    TProgramRun(const TTempUserFolders& folders, TServiceUrls urls);
    // A quit request of a run that ended is taken back, so that a later
    // window of the test gets its messages.
    ~TProgramRun();
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    TProgram& Program() { return program_; }
    // Signs in and presses "Bajar Ficheros"; returns when the run is over.
    void Run();

    // On the finished screen.
    bool Finished() const;
    // The program ended: the window is gone.
    bool Ended() const;
    // The texts of the message boxes shown, in order (Windows-1252).
    const std::vector<TAnsiString>& Shown() const { return shown_; }

private:
    std::vector<TAnsiString> shown_;
    const ScopedMessageHandler answer_{[this](const TShownMessage& message) {
        shown_.push_back(codepages::Utf8ToAnsi(message.Text));
    }};
    TProgram program_;
};
