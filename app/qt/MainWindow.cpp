#include "app/qt/MainWindow.h"

#include "app/qt/Skin.h"

#include <QAbstractButton>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

namespace {

// Enter in an edit of the panel clicks "Bajar Ficheros", and goes no
// further: after its returnPressed QLineEdit passes Return on to the window,
// which by then, the run having moved the focus to "Cerrar", would click that.
class TEnterClicks final : public QObject {
public:
    TEnterClicks(QPushButton* button, QObject* parent) : QObject(parent), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button_->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* button_;
};

} // namespace

TForm1::TForm1() {
    CreateControls();
    ConnectHandlers();
    ApplyColours(SystemColourScheme());
}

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
    auto* enterClicks = new TEnterClicks(BotControl, this);
    for (QLineEdit* edit : {id, con, EditPersona}) {
        edit->installEventFilter(enterClicks);
    }
}

void TForm1::FormCreate() {
    resize(scale_(LayoutOf(TControl::Form1).Bounds.Width), height());
    bounds_[IndexOf(TControl::PanelControl)] = PanelShownAt;
    PanelControl->move(scale_(PanelShownAt.Left), scale_(PanelShownAt.Top));
    RunAttached(Handlers.FormCreate);
}

void TForm1::ButComprarClick() {
    RunAttached(Handlers.ButComprarClick);
}

void TForm1::BotControlClick() {
    RunAttached(Handlers.BotControlClick);
}

void TForm1::BitBtn1Click() {
    RunAttached(Handlers.BitBtn1Click);
}

// As a screen comes, its main control takes the focus; within a screen the
// focus stays where the user put it, unless it went with a hidden control.
void TForm1::FocusScreensControl() {
    QWidget* target = nullptr;
    for (TControl control : ScreenFocus) {
        if (ControlOf(control)->isVisibleTo(this)) {
            target = ControlOf(control);
            break;
        }
    }
    const QWidget* focused = focusWidget();
    const bool lost = !focused || !focused->isVisibleTo(this);
    if (target && (target != screenFocus_ || lost)) {
        target->setFocus(Qt::OtherFocusReason);
    }
    screenFocus_ = target;
}

// The keys a focused control leaves to the window. Return and Enter click the
// focused button, as on Windows (Qt does so only in dialogs; the default
// button and the edits answer them themselves); Escape is "Cerrar".
void TForm1::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(focusWidget());
                button && button->isVisibleTo(this)) {
                button->click();
                return;
            }
        } else if (event->key() == Qt::Key_Escape) {
            BitBtn1->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The program ends with the window: a request still waiting ends now,
    // and its operation shows nothing.
    RunAttached(Handlers.WindowClosing);
    QWidget::closeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (LabelNota) {
        PlaceStretched();
        ShowUncovered();
    }
}

// On a screen of another logical DPI the layout is placed again at its scale;
// on one where only Qt's own ratio differs, the icon is drawn again.
bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // A theme or palette of the system's changed: the colours follow, the
    // system's ones whatever they are now, the skin's once it is back.
    if ((event->type() == QEvent::ApplicationPaletteChange ||
         event->type() == QEvent::ThemeChange) &&
        LabelNota && (SystemColourScheme() != scheme_ || scheme_ == TColourScheme::System)) {
        ApplyColours(SystemColourScheme());
    }
    if (event->type() == QEvent::WindowActivate) {
        Launcher.WindowActivated();
    }
    if (event->type() == QEvent::ScreenChangeInternal && LabelNota) {
        if (ScreenScale() != scale_) {
            ApplyLayout(ScreenScale());
        } else {
            PlaceIcon();
        }
    }
    return handled;
}

// Centred when first shown: only then is the window's frame known.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shownBefore_ && !event->spontaneous()) {
        shownBefore_ = true;
        // With its frame known the window may need a smaller scale to fit.
        if (ScreenScale() != scale_) {
            ApplyLayout(ScreenScale());
        }
        CentreOnScreen();
    }
}

void TForm1::CentreOnScreen() {
    const QRect screen = this->screen()->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(screen.center());
    // Keep the title bar reachable on a screen lower than the window.
    move(std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top()));
}
