// "Bajar Ficheros": the sign-in against the window's panel, then the run when
// the reply opens the download gate.

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "platform/QStringAnsi.h"
#include "service/SignIn.h"
#include "service/TextTrim.h"

#include <QFrame>
#include <QLineEdit>

namespace {

// The sign-in's view of the window's panel and its one message place.
class TSignInPanel final : public ISignInPanel {
public:
    explicit TSignInPanel(TForm1& form) : form_(form) {}

    std::string IdentifierText() const override { return QStringToAnsi(form_.id->text()); }
    std::string PasswordText() const override { return QStringToAnsi(form_.con->text()); }
    std::string PersonText() const override { return QStringToAnsi(form_.EditPersona->text()); }
    void ShowMessage(std::string_view text) override { ::ShowMessage(text); }
    void HidePanel() override { form_.PanelControl->hide(); }

private:
    TForm1& form_;
};

} // namespace

void TForm1::BotControlClick() {
    // One request at a time: a press while the sign-in waits is ignored.
    if (HTTP.Busy()) {
        return;
    }
    TSignInPanel panel(*this);
    SignIn(panel, HTTP, Urls.ServiceBaseUrl, State.Customer);
    if (!Trim(State.Customer.DownloadGate).empty()) {
        RunHandler("ButBajarZipClick", [this] { ButBajarZipClick(); });
    }
}
