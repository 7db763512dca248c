// "Bajar Ficheros": the sign-in against the window's panel, then the run when
// the reply opens the download gate.
#include "app/InstallationFlow.h"
#include "service/SignIn.h"
#include "service/TextTrim.h"

namespace {

// The sign-in's view of the window's panel and its one message place.
class TSignInPanel final : public ISignInPanel {
public:
    explicit TSignInPanel(IInstallationView& view) : view_(view) {}

    std::string IdentifierText() const override { return view_.EditText(TControl::id); }
    std::string PasswordText() const override { return view_.EditText(TControl::con); }
    std::string PersonText() const override { return view_.EditText(TControl::EditPersona); }
    void ShowMessage(std::string_view text) override { view_.ShowMessage(text); }
    void HidePanel() override { view_.SetVisible(TControl::PanelControl, false); }

private:
    IInstallationView& view_;
};

} // namespace

void TInstallationFlow::BotControlClick() {
    // One request at a time: a press while the sign-in waits is ignored, and
    // so is one while the worker downloads or extracts the package.
    if (worker_.Running() || HTTP.Busy()) {
        return;
    }
    TSignInPanel panel(view_);
    SignIn(panel, HTTP, Urls.ServiceBaseUrl, State.Customer);
    if (!Trim(State.Customer.DownloadGate).empty()) {
        RunHandler("ButBajarZipClick", [this] { ButBajarZipClick(); });
    }
}
