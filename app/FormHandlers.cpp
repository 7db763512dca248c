// The window's handlers: its inputs into the flow's steps, and the screens.
#include "app/FormHandlers.h"

#include "app/WindowTexts.h"

#include <utility>

TFormHandlers::TFormHandlers(IInstallationView& form, TInstallationFlow& flow,
                             TStartFolders folders)
    : form_(form), flow_(flow), folders_(std::move(folders)) {}

// The lambdas capture this, so the object must outlive the window's use of them. ButBajarZipClick
// has no entry because BotControlClick starts it.
TWindowHandlers TFormHandlers::WindowHandlers() {
    return {
        .FormCreate = [this] { FormCreate(); },
        .ButComprarClick = [this] { ButComprarClick(); },
        .BotControlClick = [this] { BotControlClick(); },
        .BitBtn1Click = [this] { BitBtn1Click(); },
        .WindowClosing = [this] { WindowClosing(); },
    };
}

void TFormHandlers::FormCreate() {
    // Starts from an empty record, so DownloadAllowed judges what a later sign-in stores.
    flow_.State.Customer = {};
    form_.SetCaption(TControl::Form1, texts::WindowCaption);
    // The fallback to the home folder must be settled here, because UseBaseFolder hands
    // SetInstallFolders no home folder. The call also creates the installation folder, before any
    // download needs it.
    flow_.UseBaseFolder(FormDocumentsFolder(folders_.Documents(), folders_.Home()));
    ShowWelcomeScreen();
}

void TFormHandlers::ShowWelcomeScreen() {
    form_.SetVisible(TControl::ButComprar, true);
    form_.SetVisible(TControl::ButBajarZip, false);
    form_.SetCaption(TControl::LabelNota, texts::Welcome);
}

void TFormHandlers::ShowWorkingScreen() {
    form_.SetCaption(TControl::Form1, texts::WindowCaption);
    form_.SetVisible(TControl::ButComprar, false);
    form_.SetVisible(TControl::ButBajarZip, false);
    form_.SetVisible(TControl::ProgressBar1, true);
    form_.SetCaption(TControl::LabelNota, texts::Downloading);
}

// Sends no request: it only opens the panel, and BotControlClick later reads the inputs and signs
// in.
void TFormHandlers::ButComprarClick() {
    form_.SetVisible(TControl::ProgressBar1, true);
    form_.SetVisible(TControl::PanelControl, true);
    form_.SetCaption(TControl::LabelNota, texts::Downloading);
    form_.SetVisible(TControl::ButComprar, false);
}

void TFormHandlers::BotControlClick() {
    // One request at a time: a press while the flow signs in, downloads or
    // extracts is ignored.
    if (flow_.Busy()) {
        return;
    }
    const TSignInInputs inputs{form_.EditText(TControl::id), form_.EditText(TControl::con),
                               form_.EditText(TControl::EditPersona)};
    if (flow_.SignIn(inputs) == TFlowOutcome::Done) {
        form_.SetVisible(TControl::PanelControl, false);
    }
    if (DownloadAllowed(flow_.State.Customer)) {
        form_.RunHandler("ButBajarZipClick", [this] { ButBajarZipClick(); });
    }
}

// The lock is a local variable, so it covers both the download and RunInstallation and is released
// on each return.
void TFormHandlers::ButBajarZipClick() {
    // One run per installation folder: another copy that holds it is left
    // alone, and this one ends as a failed download does.
    const platform::TFolderLock hold = flow_.HoldFolder(flow_.State.InstallFolder);
    // HoldFolder has already told the person. Only HeldElsewhere stops the run; a folder where no
    // lock could be made goes on to the download.
    if (hold.State() == platform::TFolderLock::TState::HeldElsewhere) {
        form_.Terminate();
        return;
    }
    form_.SetVisible(TControl::ProgressBar1, true);
    form_.SetCaption(TControl::LabelNota, texts::Downloading);
    const TFlowOutcome downloaded = flow_.DownloadPackage(flow_.PackagePath());
    // Only a network failure ends the program. After CannotWrite, for instance, nothing is
    // installed but the window stays open.
    if (downloaded == TFlowOutcome::Network) {
        // The program ends once the running handler has returned.
        form_.Terminate();
        return;
    }
    // Done alone is not enough: WindowClosing may have cancelled the flow, and the installation
    // must not start then.
    if (downloaded == TFlowOutcome::Done && !flow_.Cancelled()) {
        RunInstallation();
    }
}

// Takes no folder lock itself; in the window's run ButBajarZipClick holds it around this call.
void TFormHandlers::RunInstallation() {
    // The fields not named keep their defaults: the package is deleted afterwards, the invoice is
    // fetched, the pause is made, and an item left out by an answer does not fail the run.
    const TInstallRequest request{.Package = flow_.PackagePath(), .DesktopFolder = DesktopFolder()};
    // After any other outcome the screen stays as it was, without the finished texts.
    if (flow_.Install(request) == TFlowOutcome::Done) {
        ShowFinishedScreen();
    }
}

void TFormHandlers::BitBtn1Click() {
    form_.CloseWindow();
}

void TFormHandlers::ShowFinishedScreen() {
    form_.SetVisible(TControl::LabelNota2, true);
    form_.SetBold(TControl::LabelNota);
    form_.SetCaption(TControl::LabelNota2, texts::Finished);
    form_.SetVisible(TControl::lblSize, false);
    form_.SetVisible(TControl::ProgressBar1, false);
    form_.SetVisible(TControl::ImageFin, true);
    form_.SetVisible(TControl::Labelfin2, true);
}

// An empty result is allowed: in the install request it means that no shortcut is made.
std::u16string TFormHandlers::DesktopFolder() const {
    std::u16string desktop = folders_.Desktop();
    return desktop.empty() ? folders_.Home() : desktop;
}
