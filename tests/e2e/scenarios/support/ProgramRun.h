#pragma once

// One run of the program as a user makes it, on either window: the window
// shown, the demo school signed in, "Bajar Ficheros" pressed and the whole run
// let through; the text of every box noted instead of shown.
//
//     const auto folders = FreshUser();
//     TProgramRun run(*folders, service->Urls(), *service);
//     run.Flow().HTTP.StallLimit = 500ms;   // before the run
//     run.Run();
//     EXPECT_TRUE(run.Finished());

#include "app/MessageBoxes.h"
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"
#include "tests/e2e/scenarios/support/WindowDriver.h"

#include <memory>
#include <string>
#include <vector>

class TProgramRun {
public:
    TProgramRun(const IUserFolders& folders, TServiceUrls urls, const IDemoService& school);
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    IWindowDriver& Window() { return *window_; }
    TInstallationFlow& Flow() { return window_->Flow(); }
    // Signs in and presses "Bajar Ficheros"; returns when the run is over.
    void Run();

    // On the finished screen.
    bool Finished() const;
    // The program ended: the window is gone.
    bool Ended() const;
    // The texts of the boxes shown, in order (Windows-1252).
    const std::vector<TAnsiString>& Shown() const { return shown_; }

private:
    std::vector<TAnsiString> shown_;
    const ScopedMessageHandler answer_;
    const TAnsiString identifier_;
    const TAnsiString password_;
    std::unique_ptr<IWindowDriver> window_;
};
