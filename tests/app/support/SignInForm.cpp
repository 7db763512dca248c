/*
 * Drives the real window through a sign-in against a local test server and keeps what came of it.
 * The constructor sets the server's answers and the recorders before it shows the window and
 * clicks through to the sign-in panel; SignIn then types and submits. Boxes and handler names are
 * collected as they happen, while requests are read back from the server. A timer closes the
 * window as soon as a request other than the sign-in arrives.
 */
#include "support/SignInForm.h"

#include "platform/CodePages.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

using testhttp::TRecordedRequest;
using testhttp::TReply;

namespace {

// A prefix is enough, so whatever follows the path, such as a query, does not matter.
bool IsSignIn(const TRecordedRequest& request) {
    return request.RequestLine.starts_with("GET /sendara/ficha2.php");
}

// Types text into the edit key by key. QTest types only ASCII by key code;
// other characters go as key events that carry just their text, as an input
// method delivers them.
void Type(QWidget* edit, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, static_cast<char>(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent() returns once the edit has handled the event, so the characters keep their
        // order and the events can live on the stack.
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

} // namespace

TServiceUrls UrlsOf(const testhttp::TTestHttpServer& server) {
    // The first base carries the folder that IsSignIn looks for; the second is the server's root.
    return {server.Url("sendara/"), server.Url()};
}

// Members are built in the order the class declares them, and this relies on it: Server exists
// before UrlsOf reads it, which happens even when urls is given, and shown_ before capture_, whose
// handler appends to it.
TSignInForm::TSignInForm(TReply reply, std::optional<TServiceUrls> urls)
    : Program(std::make_unique<TProgram>(TStartFolders{}, urls.value_or(UrlsOf(Server)))),
      Form(&Program->Form),
      capture_([this](const TShownMessage& message) { shown_.push_back(message); }) {
    TReply held = TReply::Text("");
    held.Stall = true;
    // Both replies are captured by copy, because the handler is called after this constructor has
    // returned.
    Server.OnRequest([reply, held](const TRecordedRequest& request) {
        return IsSignIn(request) ? reply : held;
    });
    QObject::connect(Form, &TForm1::HandlerRan,
                     [this](const QString& name) { handlersRan_.push_back(name); });
    // A request past the sign-in waits on the held reply; closing the window
    // is what ends it, as a user's "Cerrar" would.
    auto* closer = new QTimer(Form);
    // As a child of the window the timer is destroyed with it, so it cannot call close() on a
    // deleted form.
    QObject::connect(closer, &QTimer::timeout, [this] {
        const auto requests = Server.Requests();
        if (std::any_of(requests.begin(), requests.end(),
                        [](const TRecordedRequest& r) { return !IsSignIn(r); })) {
            Form->close();
        }
    });
    closer->start(10);
    Form->show();
    QTest::mouseClick(Form->ButComprar, Qt::LeftButton);
}

void TSignInForm::SignIn(const QString& identifier, const QString& password,
                         const QString& person) {
    // Type does not clear an edit first: a second call adds to whatever the edits still hold.
    Type(Form->id, identifier);
    Type(Form->con, password);
    Type(Form->EditPersona, person);
    QTest::mouseClick(Form->BotControl, Qt::LeftButton);
}

std::vector<TAnsiString> TSignInForm::Messages() const {
    std::vector<TAnsiString> texts;
    for (const TShownMessage& message : shown_) {
        // Boxes are recorded in UTF-8; converted, they compare directly with the program's own
        // Windows-1252 texts.
        texts.push_back(codepages::Utf8ToAnsi(message.Text));
    }
    return texts;
}

std::vector<TRecordedRequest> TSignInForm::SignInRequests() const {
    std::vector<TRecordedRequest> signIns;
    for (const TRecordedRequest& request : Server.Requests()) {
        if (IsSignIn(request)) {
            signIns.push_back(request);
        }
    }
    return signIns;
}

bool TSignInForm::PanelShown() const {
    // isVisible() needs the window shown too, so this is also false once the window has closed.
    return Form->PanelControl->isVisible();
}
