/*
 * Each call the flow makes on its view lands in a public member that a test reads afterwards.
 * Per-control settings overwrite one another, so the maps hold the latest state and not the order
 * of calls, while messages and errors are appended in order. Edits run the other way: the test
 * fills them and the flow reads them through EditText. Questions get a fixed refusal at once, so
 * no test waits for an answer.
 */
#pragma once

// A view of the installation flow without any window: it keeps what the flow
// asked to show, so tests drive the flow itself and read the screen back.

#include "app/InstallationView.h"
#include "app/WakeUps.h"

#include <map>
#include <string>
#include <vector>

class RecordingView final : public TWindowlessThread<IInstallationView> {
public:
    void SetCaption(TControl control, TAnsiStringView text) override { Captions[control] = text; }
    TAnsiString EditText(TControl edit) const override {
        // An edit the test did not fill reads as empty text; find() also keeps this const method
        // from adding an entry, as operator[] would.
        const auto found = Edits.find(edit);
        return found == Edits.end() ? TAnsiString() : found->second;
    }
    void SetVisible(TControl control, bool visible) override { Visible[control] = visible; }
    void SetBold(TControl control) override { Bold[control] = true; }
    // The lower end of the range is dropped; tests see the maximum alone.
    void SetBarRange(int, int maximum) override { BarMaximum = maximum; }
    void SetBarPosition(int position) override { BarPosition = position; }
    void ShowMessage(TAnsiStringView text) override { Messages.emplace_back(text); }
    void ShowErrorBox(std::string_view utf8) override { Errors.emplace_back(utf8); }
    void SetHourglass(bool on) override { Hourglass = on; }
    void CloseWindow() override { Closed = true; }
    // Shares its flag with CloseWindow, so a test cannot tell the two apart.
    void Terminate() override { Closed = true; }
    void OnHandlerRan(std::string_view) override {}
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string&) override {
        return TZFOverwriteAnswer::No;
    }
    bool AskPassword(const std::u16string&, const std::u16string&, TAnsiString&) override {
        // The password argument is left as the caller passed it.
        return false;
    }
    TZFFailureAnswer ConfirmFailure(const std::u16string&, bool) override {
        return TZFFailureAnswer::Abort;
    }

    bool Shown(TControl control) const {
        // A control that had no SetVisible call counts as not shown.
        const auto found = Visible.find(control);
        return found != Visible.end() && found->second;
    }
    // The finished screen's own controls are shown.
    bool OnFinishedScreen() const {
        return Shown(TControl::LabelNota2) && Shown(TControl::ImageFin) &&
               Shown(TControl::Labelfin2);
    }

    std::map<TControl, TAnsiString> Captions;
    std::map<TControl, TAnsiString> Edits;
    std::map<TControl, bool> Visible;
    std::map<TControl, bool> Bold;
    int BarMaximum = 0;
    int BarPosition = 0;
    std::vector<TAnsiString> Messages;
    std::vector<std::string> Errors;
    bool Hourglass = false;
    bool Closed = false;

private:
};
