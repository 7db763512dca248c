#pragma once

// The window's event handlers (FormCreate, ButComprarClick,
// BotControlClick, ButBajarZipClick, BitBtn1Click, HTTPWorkBegin, HTTPWork,
// HTTPWorkEnd, ArchiverOverallProgress), a thin layer on top of the
// installation flow: they read the window's inputs, call the flow's steps and
// change the screens. They are also the flow's view for a window: each
// message, step and progress event of the flow lands on the window's
// controls. Both windows use this one class; each supplies only itself as an
// IInstallationView.
//
//   TFormHandlers handlers(form, flow, folders); // flow made with handlers as its view
//   form.Handlers = handlers.WindowHandlers();

#include "app/FlowView.h"
#include "app/InstallationFlow.h"
#include "app/InstallationView.h"
#include "app/TransferProgress.h"
#include "app/WindowHandlers.h"
#include "platform/Folders.h"

#include <functional>
#include <string>

// Where the window looks for the user's folders. Tests put their own here.
struct TStartFolders {
    std::function<std::u16string()> Documents = GetDocumentsFolder;
    std::function<std::u16string()> Desktop = [] { return GetSpecialFolder(CSIDL_DESKTOP, false); };
    // The fallback of both when the shell gives none.
    std::function<std::u16string()> Home = GetHomeFolder;
};

class TFormHandlers final : public IFlowView {
public:
    // flow need not be made yet: the handlers only keep it until a handler runs.
    TFormHandlers(IInstallationView& form, TInstallationFlow& flow, TStartFolders folders = {});
    TFormHandlers(const TFormHandlers&) = delete;
    TFormHandlers& operator=(const TFormHandlers&) = delete;

    // The window's handlers as its own handlers call them.
    TWindowHandlers WindowHandlers();

    void FormCreate();
    void ButComprarClick();
    void BotControlClick();
    void ButBajarZipClick();
    void BitBtn1Click();
    void HTTPWorkBegin(TWorkMode mode, std::int64_t expectedLength);
    void HTTPWork(TWorkMode mode, std::int64_t count);
    void HTTPWorkEnd(TWorkMode mode);
    void ArchiverOverallProgress(TZFBaseArchiver& Sender, double Progress,
                                 TZFProcessOperation Operation, TZFProgressPhase ProgressPhase,
                                 bool& Cancel);

    // The working screen at once, with the window's caption: a deployment
    // run that shows its progress opens on it (app/deploy/SilentWindowProgram.h).
    void ShowWorkingScreen();

    // The second half of ButBajarZipClick, once the package is downloaded.
    void RunInstallation();
    void ShowFinishedScreen();
    // The window is closing: what waits stops, and nothing further runs.
    void WindowClosing() noexcept { flow_.Cancel(); }

    // The folder that receives the desktop shortcut: the Desktop folder, or
    // the home folder when the shell gives none; empty when neither is known.
    std::u16string DesktopFolder() const;

    // The flow's view (FormView.cpp).
    void ShowMessage(TFlowMessage message) override;
    void ShowError(std::string_view utf8) override;
    void StepBegins(TFlowStep step) override;
    void TransferBegin(std::int64_t expectedLength) override;
    void TransferProgress(std::int64_t count) override;
    void TransferEnd() override;
    void ExtractionProgress(double percent) override;
    void SetHourglass(bool on) override;
    void ProcessMessages() override;
    void WaitForEvents() override;
    void WaitForEventsAtMost(std::chrono::milliseconds atMost) override;
    void WakeUp() override;
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

private:
    void ShowWelcomeScreen();
    void ApplyProgress(const TProgressChange& change);

    IInstallationView& form_;
    TInstallationFlow& flow_;
    TStartFolders folders_;
    TTransferProgress transfer_;
};
