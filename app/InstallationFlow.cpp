/*
 * Drives the window's screens from start-up to the finished screen, speaking only to the view. The
 * constructor hooks up the HTTP client and the archiver; FormCreate then fixes the folders in
 * State, which the later steps read. Clicks come in through RunHandler, so an exception ends the
 * handler but not the program.
 */
#include "app/InstallationFlow.h"

#include "app/GuardedHandler.h"
#include "app/WindowTexts.h"

#include <utility>

TInstallationFlow::TInstallationFlow(IInstallationView& view, TStartFolders folders,
                                     TServiceUrls urls)
    : Urls(std::move(urls)), view_(view), folders_(std::move(folders)) {
    // Called in the body, once the members exist: the callbacks it sets capture this and use
    // worker_, prompts_ and view_.
    BindEvents();
}

void TInstallationFlow::RunHandler(const char* name, const std::function<void()>& handler) {
    RunGuarded(handler, [this](std::string_view text) { view_.ShowErrorBox(text); });
    // Reached after a failed handler too, since RunGuarded lets no exception out.
    view_.OnHandlerRan(name);
}

void TInstallationFlow::FormCreate() {
    State.Customer = {};
    view_.SetCaption(TControl::Form1, texts::WindowCaption);
    SetInstallFolders(State, folders_.Documents(), folders_.Home());
    // Needs the paths set just above; with an empty DocumentsFolder the bare folder name would be
    // relative to the current directory.
    CreateInstallFolder(State);
    ShowWelcomeScreen();
}

void TInstallationFlow::ShowWelcomeScreen() {
    view_.SetVisible(TControl::ButComprar, true);
    view_.SetVisible(TControl::ButBajarZip, false);
    view_.SetCaption(TControl::LabelNota, texts::Welcome);
}

void TInstallationFlow::ButComprarClick() {
    view_.SetVisible(TControl::ProgressBar1, true);
    view_.SetVisible(TControl::PanelControl, true);
    view_.SetCaption(TControl::LabelNota, texts::Downloading);
    view_.SetVisible(TControl::ButComprar, false);
}

void TInstallationFlow::BitBtn1Click() {
    view_.CloseWindow();
}

void TInstallationFlow::ShowFinishedScreen() {
    view_.SetVisible(TControl::LabelNota2, true);
    view_.SetBold(TControl::LabelNota);
    view_.SetCaption(TControl::LabelNota2, texts::Finished);
    view_.SetVisible(TControl::lblSize, false);
    view_.SetVisible(TControl::ProgressBar1, false);
    view_.SetVisible(TControl::ImageFin, true);
    view_.SetVisible(TControl::Labelfin2, true);
}

std::u16string TInstallationFlow::DesktopFolder() const {
    std::u16string desktop = folders_.Desktop();
    return desktop.empty() ? folders_.Home() : desktop;
}
