/*
 * Runs the Qt window: it builds the controls, routes clicks to the handlers and switches screens
 * by showing and hiding widgets. The constructor creates the controls before it connects them,
 * then runs FormCreate through the same guard as a click. While a request waits, HTTP.Pump keeps
 * Qt's events flowing, so a handler can still be on the stack when closeEvent aborts the client;
 * Closing() reports that afterwards.
 */
#include "app/MainWindow.h"

#include "app/Messages.h"
#include "app/Skin.h"
#include "app/WidgetText.h"
#include "app/WindowTexts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <utility>

TForm1::TForm1(TStartFolders folders, TServiceUrls urls)
    : Urls(std::move(urls)), folders_(std::move(folders)) {
    // Events served here can start another handler or close the window before the waiting request
    // returns.
    HTTP.Pump = [] { QCoreApplication::processEvents(); };
    BindInstallationEvents();
    CreateControls();
    ConnectHandlers();
    setStyleSheet(SkinStyleSheet());
    RunHandler("FormCreate", [this] { FormCreate(); });
}

void TForm1::RunHandler(const char* name, const std::function<void()>& handler) {
    RunGuarded(handler);
    emit HandlerRan(QString::fromLatin1(name));
}

// The connection keeps the name as a bare pointer, so pass a string literal or other text that
// outlives the button.
void TForm1::BindClick(QAbstractButton* button, const char* name, void (TForm1::*handler)()) {
    connect(button, &QAbstractButton::clicked, this,
            [this, name, handler] { RunHandler(name, [this, handler] { (this->*handler)(); }); });
}

void TForm1::ConnectHandlers() {
    BindClick(ButComprar, "ButComprarClick", &TForm1::ButComprarClick);
    BindClick(BotControl, "BotControlClick", &TForm1::BotControlClick);
    BindClick(BitBtn1, "BitBtn1Click", &TForm1::BitBtn1Click);
    // "Bajar Ficheros" is the panel's default button: Enter in any of its
    // edits clicks it. Outside a dialog Qt leaves that to the window.
    for (QLineEdit* edit : {id, con, EditPersona}) {
        connect(edit, &QLineEdit::returnPressed, BotControl, &QPushButton::click);
    }
}

void TForm1::FormCreate() {
    State.Customer = {};
    // Only the width is set. During construction the window is hidden, so Qt delivers the resize
    // event, and with it the right anchoring, before the first show.
    resize(550, height());
    setWindowTitle(CaptionText(texts::WindowCaption));
    PanelControl->move(10, 10);
    SetInstallFolders(State, folders_.Documents(), folders_.Home());
    CreateInstallFolder(State);
    ShowWelcomeScreen();
}

void TForm1::ShowWelcomeScreen() {
    ButComprar->show();
    ButBajarZip->hide();
    SetCaption(LabelNota, texts::Welcome);
}

void TForm1::ButComprarClick() {
    ProgressBar1->show();
    PanelControl->show();
    SetCaption(LabelNota, texts::Downloading);
    ButComprar->hide();
}

void TForm1::BitBtn1Click() {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The program ends with the window: a request still waiting ends now,
    // and its operation shows nothing.
    HTTP.Abort();
    // The base class accepts the event, which lets the window close.
    QWidget::closeEvent(event);
}

void TForm1::ShowFinishedScreen() {
    LabelNota2->show();
    QFont bold = LabelNota->font();
    bold.setBold(true);
    LabelNota->setFont(bold);
    SetCaption(LabelNota2, texts::Finished);
    lblSize->hide();
    ProgressBar1->hide();
    ImageFin->show();
    Labelfin2->show();
}

void TForm1::AnchorRight(QWidget* control) {
    // QRect::right() is x + width - 1, hence the extra 1. In a window 550 wide, a control at x 10
    // with width 500 has right() 509 and margin 40. At window width 600, resizeEvent makes it 600
    // - 40 - 10 = 550 wide. Call this once the control has its final place, as the margin is
    // measured now.
    rightAnchored_.push_back({control, width() - control->geometry().right() - 1});
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const TRightAnchor& anchor : rightAnchored_) {
        const int left = anchor.Control->x();
        // The left edge stays put and the width absorbs the change; a window too narrow for the
        // margin gives width 0, not a negative one.
        anchor.Control->resize(std::max(0, width() - anchor.RightMargin - left),
                               anchor.Control->height());
    }
}

// Centred when first shown: only then is the window's frame known.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window. Together with the flag this keeps a position the user chose later.
    if (!shownBefore_ && !event->spontaneous()) {
        shownBefore_ = true;
        CentreOnScreen();
    }
}

void TForm1::CentreOnScreen() {
    const QRect screen = this->screen()->availableGeometry();
    // The frame includes the title bar, and move() places a window by its frame. On a screen area
    // 768 high starting at 0, a frame 800 high would centre at top -16, so the top becomes 0.
    QRect frame = frameGeometry();
    frame.moveCenter(screen.center());
    // Keep the title bar reachable on a screen lower than the window.
    move(std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top()));
}
