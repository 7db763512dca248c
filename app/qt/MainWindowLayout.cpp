// The window's widgets, made from the layout table (app/WindowLayout.h) and
// placed at the scale of the window's screen.
#include "app/qt/MainWindow.h"

#include "app/qt/ShortcutIcon.h"
#include "app/qt/Skin.h"
#include "app/qt/WidgetText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The size is set in pixels, not points, because callers pass a layout that is already scaled;
// points would bring the screen's DPI in a second time.
QFont Arial(TFontLayout layout) {
    QFont font(QString::fromLatin1(FontFace.data(), static_cast<qsizetype>(FontFace.size())));
    font.setPixelSize(layout.Pixels);
    font.setBold(layout.Bold);
    return font;
}

QRect ToRect(const TBounds& bounds) {
    return {bounds.Left, bounds.Top, bounds.Width, bounds.Height};
}

// Each kind of widget draws its text with a different palette role, so a colour set under another
// role would not show.
QPalette::ColorRole TextRole(TControlKind kind) {
    switch (kind) {
    case TControlKind::PushButton:
        return QPalette::ButtonText;
    case TControlKind::Edit:
        return QPalette::Text;
    default:
        return QPalette::WindowText;
    }
}

// With the skin a control's text takes the layout's colour, whatever the
// palette's; with the system's colours it takes the palette's again.
void SetTextColour(QWidget* control, const TControlLayout& row, TColourScheme scheme) {
    if (scheme == TColourScheme::System) {
        control->setPalette(QPalette());
        return;
    }
    const TRgb rgb = RgbOf(row.Colour);
    QPalette palette;
    palette.setColor(TextRole(row.Kind), QColor(rgb.Red, rgb.Green, rgb.Blue));
    control->setPalette(palette);
}

// A label that fits its caption grows where this font needs a pixel more than
// the stored size, rather than cut off the caption's end.
void FitToCaption(QLabel* label) {
    // The label's present width is the wrapping limit and 1000 is only headroom for the height. A
    // 100 by 13 label whose text needs 103 by 14 becomes 103 by 14; one with room to spare keeps
    // its size. Font and geometry must be set before this call.
    const int flags =
        static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), flags, label->text());
    label->resize(std::max(label->width(), needed.width()),
                  std::max(label->height(), needed.height()));
}

QLabel* MakeLabel(QWidget* parent, const TControlLayout& row) {
    auto* label = new QLabel(parent);
    SetCaption(label, row.Caption);
    label->setAlignment(row.Centred ? Qt::AlignHCenter | Qt::AlignTop
                                    : Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(row.WordWrap);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const TControlLayout& row) {
    auto* button = new QPushButton(parent);
    SetCaption(button, row.Caption);
    button->setCursor(Qt::PointingHandCursor);
    button->setDefault(row.DefaultButton);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const TControlLayout& row) {
    auto* edit = new QLineEdit(parent);
    if (row.Password) {
        edit->setEchoMode(QLineEdit::Password);
    }
    return edit;
}

QProgressBar* MakeProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QFrame* MakePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    return panel;
}

// Throws for a null widget too, since qobject_cast of null is null. A table row whose kind
// disagrees with its member thus fails while the window is being built, not at a later use.
template <typename Control> Control* As(QWidget* widget) {
    auto* control = qobject_cast<Control*>(widget);
    if (!control) {
        throw std::logic_error("a control of the layout is not of its member's kind");
    }
    return control;
}

} // namespace

// The window has no entry in controls_ and stands for itself. A control that has not been created
// yet comes back as null.
QWidget* TForm1::ControlOf(TControl control) const {
    return control == TControl::Form1 ? const_cast<TForm1*>(this) : controls_[IndexOf(control)];
}

// The widgets in the table's order: Qt stacks later siblings in front.
void TForm1::CreateControls() {
    const TControlLayout& form = LayoutOf(TControl::Form1);
    setObjectName(QString::fromLatin1(form.Name.data(), static_cast<qsizetype>(form.Name.size())));
    setWindowTitle(CaptionText(form.Caption));
    setAttribute(Qt::WA_StyledBackground);
    for (const TControlLayout& row : WindowLayout) {
        bounds_[IndexOf(row.Control)] = row.Bounds;
        if (row.Kind != TControlKind::Window) {
            controls_[IndexOf(row.Control)] = CreateControl(row);
        }
    }
    for (const TControlLayout& row : WindowLayout) {
        if (row.LabelOf != TControl::Form1) {
            As<QLabel>(ControlOf(row.Control))->setBuddy(ControlOf(row.LabelOf));
        }
    }
    BindMembers();
    StackInReadingOrder();
    SetTabOrder();
    ApplyLayout(ScreenScale());
}

// Qt stacks the widgets in the table's order, which is also the order in
// which a screen reader reads them. The labels, the image and the bar stay
// behind the panel, in reading order; none of them overlaps another.
void TForm1::StackInReadingOrder() {
    for (TControl control : BehindThePanelInReadingOrder()) {
        ControlOf(control)->stackUnder(PanelControl);
    }
}

QWidget* TForm1::CreateControl(const TControlLayout& row) {
    QWidget* parent = ControlOf(row.Parent);
    QWidget* control = nullptr;
    switch (row.Kind) {
    case TControlKind::Label:
    case TControlKind::Image:
        control = MakeLabel(parent, row);
        break;
    case TControlKind::PushButton:
        control = MakeButton(parent, row);
        break;
    case TControlKind::Edit:
        control = MakeEdit(parent, row);
        break;
    case TControlKind::ProgressBar:
        control = MakeProgressBar(parent);
        break;
    case TControlKind::Panel:
        control = MakePanel(parent);
        break;
    case TControlKind::Window:
        throw std::logic_error("the window is not a control of itself");
    }
    control->setObjectName(
        QString::fromLatin1(row.Name.data(), static_cast<qsizetype>(row.Name.size())));
    if (!row.AccessibleName.empty()) {
        control->setAccessibleName(CaptionText(row.AccessibleName));
    }
    shown_[IndexOf(row.Control)] = row.Visible;
    if (!row.Visible) {
        control->hide();
    }
    return control;
}

// Texts and their backgrounds from one source: the skin's style sheet with
// the layout's text colours, or the system's palette for both. The style
// sheet is set again for each palette, so that its palette colours are the
// new ones.
void TForm1::ApplyColours(TColourScheme scheme) {
    scheme_ = scheme;
    setStyleSheet(SkinStyleSheet(scheme));
    for (const TControlLayout& row : WindowLayout) {
        if (row.Kind != TControlKind::Window) {
            SetTextColour(ControlOf(row.Control), row, scheme);
        }
    }
}

// Setting LabelNota also tells resizeEvent and event that the controls exist; until then they
// place nothing.
void TForm1::BindMembers() {
    LabelNota = As<QLabel>(ControlOf(TControl::LabelNota));
    lblSize = As<QLabel>(ControlOf(TControl::lblSize));
    ImageFin = As<QLabel>(ControlOf(TControl::ImageFin));
    Labelfin2 = As<QLabel>(ControlOf(TControl::Labelfin2));
    LabelNota2 = As<QLabel>(ControlOf(TControl::LabelNota2));
    ProgressBar1 = As<QProgressBar>(ControlOf(TControl::ProgressBar1));
    ButBajarZip = As<QPushButton>(ControlOf(TControl::ButBajarZip));
    PanelControl = As<QFrame>(ControlOf(TControl::PanelControl));
    BitBtn1 = As<QPushButton>(ControlOf(TControl::BitBtn1));
    ButComprar = As<QPushButton>(ControlOf(TControl::ButComprar));
    Label1 = As<QLabel>(ControlOf(TControl::Label1));
    id = As<QLineEdit>(ControlOf(TControl::id));
    con = As<QLineEdit>(ControlOf(TControl::con));
    Label6 = As<QLabel>(ControlOf(TControl::Label6));
    EditPersona = As<QLineEdit>(ControlOf(TControl::EditPersona));
    BotControl = As<QPushButton>(ControlOf(TControl::BotControl));
}

// The window's controls in their tab order, the panel's in its place.
void TForm1::SetTabOrder() {
    std::vector<QWidget*> order;
    for (TControl control : InTabOrder(TControl::Form1)) {
        // A panel is replaced by its own controls, one level deep: a panel inside a panel would be
        // added as itself.
        if (LayoutOf(control).Kind == TControlKind::Panel) {
            for (TControl inner : InTabOrder(control)) {
                order.push_back(ControlOf(inner));
            }
        } else {
            order.push_back(ControlOf(control));
        }
    }
    // Each call puts the second widget right after the first, so the pairs run front to back: A,
    // B, C gives A-B, then B-C.
    for (size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// Qt already multiplies every size by its own device pixel ratio, and the
// logical DPI it reports has that ratio taken out: what is left above 96 DPI
// is for the window to scale. Where the window would not fit the screen's
// work area at that scale (a scaled laptop screen), it is scaled down until
// it does, its frame counted once the system has drawn one.
TScale TForm1::ScreenScale() const {
    const QScreen* screen = this->screen();
    if (!screen) {
        return TScale();
    }
    const TScale wanted(static_cast<int>(std::lround(screen->logicalDotsPerInch())));
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = screen->availableGeometry().size() - frame;
    const TBounds& layout = LayoutOf(TControl::Form1).Bounds;
    return FittingScale(wanted, layout, TBounds{0, 0, room.width(), room.height()});
}

void TForm1::ApplyLayout(TScale scale) {
    scale_ = scale;
    const TBounds form = scale(LayoutOf(TControl::Form1).Bounds);
    setFont(Arial(scale(WindowFont)));
    resize(form.Width, form.Height);
    for (const TControlLayout& row : WindowLayout) {
        QWidget* control = ControlOf(row.Control);
        if (control == this) {
            continue;
        }
        control->setGeometry(ToRect(scale(bounds_[IndexOf(row.Control)])));
        TFontLayout font = scale(row.Font);
        font.Bold = font.Bold || bold_[IndexOf(row.Control)];
        control->setFont(Arial(font));
        if (row.FitsCaption) {
            FitToCaption(As<QLabel>(control));
        }
    }
    PlaceIcon();
    PlaceStretched();
    ShowUncovered();
}

// A control that the shown panel covers whole is hidden too, so that no
// screen reader reads it; it shows again as the flow asked once the panel
// goes or the window grows wider than the panel.
void TForm1::ShowUncovered() {
    const bool panelShown = shown_[IndexOf(TControl::PanelControl)];
    const QRect panel = PanelControl->geometry();
    for (const TControlLayout& row : WindowLayout) {
        if (row.Kind == TControlKind::Window) {
            continue;
        }
        QWidget* control = ControlOf(row.Control);
        const bool covered =
            panelShown && LiesBehindThePanel(row.Control) && panel.contains(control->geometry());
        const bool show = shown_[IndexOf(row.Control)] && !covered;
        if (show == control->isHidden()) {
            control->setVisible(show);
        }
    }
}

// The icon drawn at its size in the screen's own pixels, so that neither the
// window's scale nor Qt's stretches it.
void TForm1::PlaceIcon() {
    const qreal ratio = devicePixelRatioF();
    const int pixels = scale_(LayoutOf(TControl::ImageFin).Bounds.Width);
    // A 32 pixel icon at ratio 1.5 is drawn with 48 device pixels. With the ratio set on the
    // pixmap, its device-independent size is 32 again, and the label takes that size.
    QPixmap icon = DrawShortcutIcon(static_cast<int>(std::lround(pixels * ratio)));
    icon.setDevicePixelRatio(ratio);
    ImageFin->setPixmap(icon);
    ImageFin->resize(icon.deviceIndependentSize().toSize());
}

// The controls that stretch with the window take what the window is wider
// than its layout.
void TForm1::PlaceStretched() {
    // Widths start from the layout, not from the control's present width, so repeated resizes do
    // not accumulate. A window 50 wider than its layout makes each such control 50 wider; a
    // narrower one gives a negative extra, and the width stops at 0.
    const int extra = width() - scale_(LayoutOf(TControl::Form1).Bounds.Width);
    for (const TControlLayout& row : WindowLayout) {
        if (row.StretchesWithWidth) {
            QWidget* control = ControlOf(row.Control);
            const int width = scale_(bounds_[IndexOf(row.Control)]).Width + extra;
            control->resize(std::max(0, width), control->height());
        }
    }
}
