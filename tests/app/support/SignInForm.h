#pragma once

// The real window on its sign-in screen, its service URLs pointing at a test
// server, with every message box recorded instead of shown.

#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TestHttpServer.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSignInForm {
public:
    // The server answers "ficha2.php" with reply; any other request (the
    // package download a non-blank gate starts) is held unanswered and the
    // window is closed, which ends it without a message. urls, when given,
    // replace the server's as the window's base URLs.
    explicit TSignInForm(testhttp::TReply reply = testhttp::TReply::Text("1*"),
                         std::optional<TServiceUrls> urls = std::nullopt);

    // Types the three inputs into the panel's edits and presses "Bajar Ficheros".
    void SignIn(const QString& identifier, const QString& password, const QString& person);

    // The texts of the boxes shown so far, as Windows-1252.
    std::vector<TAnsiString> Messages() const;
    // The handlers that ran, by name, in order.
    const QStringList& HandlersRan() const { return handlersRan_; }
    // The sign-in requests the server received.
    std::vector<testhttp::TRecordedRequest> SignInRequests() const;
    bool PanelShown() const;

    ScopedHome Home;
    testhttp::TTestHttpServer Server;
    std::unique_ptr<TProgram> Program;
    TForm1* const Form;

private:
    std::vector<TShownMessage> shown_;
    ScopedMessageHandler capture_;
    QStringList handlersRan_;
};

// The window's base URLs on the given server.
TServiceUrls UrlsOf(const testhttp::TTestHttpServer& server);
