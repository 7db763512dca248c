/*
 * Builds a screen by replaying the steps that lead to it, each setting only what it changes and
 * relying on those before. A view should therefore only move forward: Welcome does not hide what
 * Finished shows.
 */
#include "support/ScreenStates.h"

#include "app/WindowTexts.h"

namespace {

void Welcome(IInstallationView& view) {
    view.SetCaption(TControl::Form1, texts::WindowCaption);
    view.SetVisible(TControl::ButComprar, true);
    view.SetVisible(TControl::ButBajarZip, false);
    view.SetCaption(TControl::LabelNota, texts::Welcome);
}

void SignIn(IInstallationView& view) {
    view.SetVisible(TControl::ProgressBar1, true);
    view.SetVisible(TControl::PanelControl, true);
    view.SetCaption(TControl::LabelNota, texts::Downloading);
    view.SetVisible(TControl::ButComprar, false);
}

// An accepted sign-in hides the panel; a download under way moves the bar.
void Working(IInstallationView& view) {
    view.SetVisible(TControl::PanelControl, false);
    view.SetBarRange(0, 2500);
    // 1000 of 2500 puts the bar at 40 percent, in step with the caption below.
    view.SetBarPosition(1000);
    view.SetCaption(TControl::lblSize, "1000 de 2500 KB."_ansi);
}

void Finished(IInstallationView& view) {
    view.SetVisible(TControl::LabelNota2, true);
    view.SetBold(TControl::LabelNota);
    view.SetCaption(TControl::LabelNota2, texts::Finished);
    view.SetVisible(TControl::lblSize, false);
    view.SetVisible(TControl::ProgressBar1, false);
    view.SetVisible(TControl::ImageFin, true);
    view.SetVisible(TControl::Labelfin2, true);
}

} // namespace

void GoToScreen(IInstallationView& view, TScreen screen) {
    Welcome(view);
    // The comparisons rely on the order of TScreen's values: Working (2) passes this test and the
    // next but not the one for Finished (3), so three steps run.
    if (screen >= TScreen::SignIn) {
        SignIn(view);
    }
    if (screen >= TScreen::Working) {
        Working(view);
    }
    if (screen >= TScreen::Finished) {
        Finished(view);
    }
}
