// The window's stored layout: every control with its name, position, size,
// caption, font, colour and visibility, as the window is before FormCreate.
#include "app/qt/MainWindow.h"

#include "app/WindowTexts.h"
#include "app/qt/ShortcutIcon.h"
#include "app/qt/WidgetText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace {

const QColor Maroon(0x80, 0x00, 0x00);
const QColor Black(0x00, 0x00, 0x00);

QFont Arial(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void SetColour(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// A label without a fixed size fits its caption. The stored sizes are those
// Windows measured with Arial; where this font needs a pixel more, the label
// grows rather than cut off the caption's end.
void FitToCaption(QLabel* label) {
    const int flags =
        static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), flags, label->text());
    label->resize(std::max(label->width(), needed.width()),
                  std::max(label->height(), needed.height()));
}

template <typename Control> Control* Place(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, std::string_view caption,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    auto* label = Place<QLabel>(parent, name, geometry);
    SetCaption(label, caption);
    label->setAlignment(alignment);
    return label;
}

QLabel* MakeNote(QWidget* parent, const char* name, QRect geometry, std::string_view caption) {
    QLabel* label = MakeLabel(parent, name, geometry, caption, Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry, std::string_view caption,
                        const QFont& font) {
    auto* button = Place<QPushButton>(parent, name, geometry);
    SetCaption(button, caption);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* MakeMaroonButton(QWidget* parent, const char* name, QRect geometry,
                              std::string_view caption, bool bold = false) {
    QPushButton* button = MakeButton(parent, name, geometry, caption, Arial(15, bold));
    SetColour(button, QPalette::ButtonText, Maroon);
    return button;
}

// An edit with its own label above it, 3 pixels apart, left edges aligned.
QLineEdit* MakeLabelledEdit(QWidget* parent, const char* name, QRect geometry,
                            std::string_view caption, QSize labelSize) {
    auto* edit = Place<QLineEdit>(parent, name, geometry);
    const QRect labelGeometry(geometry.left(), geometry.top() - 3 - labelSize.height(),
                              labelSize.width(), labelSize.height());
    const QByteArray labelName = QByteArray(name) + ".EditLabel";
    QLabel* label = MakeLabel(parent, labelName.constData(), labelGeometry, caption);
    label->setFont(Arial(13));
    SetColour(label, QPalette::WindowText, Black);
    FitToCaption(label);
    label->setBuddy(edit);
    return edit;
}

} // namespace

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(CaptionText(texts::Form1Caption));
    setFont(Arial(13));
    setAttribute(Qt::WA_StyledBackground);
    resize(550, 659);
    CreateWindowControls();
    CreatePanelControls();
    SetTabOrder();
    AnchorRight(lblSize);
    AnchorRight(ProgressBar1);
}

// Labels and the image first: they lie behind every other control.
void TForm1::CreateWindowControls() {
    LabelNota = MakeNote(this, "LabelNota", {16, 40, 505, 113}, texts::LabelNotaStored);
    lblSize = MakeLabel(this, "lblSize", {96, 226, 320, 25}, texts::SizeUnknown,
                        Qt::AlignHCenter | Qt::AlignTop);

    ImageFin = Place<QLabel>(this, "ImageFin", {256, 408, 32, 32});
    ImageFin->setPixmap(DrawShortcutIcon());
    ImageFin->resize(ImageFin->pixmap().deviceIndependentSize().toSize());
    ImageFin->hide();

    Labelfin2 = MakeNote(this, "Labelfin2", {248, 440, 50, 14}, texts::IconCaption);
    Labelfin2->setFont(Arial(11, true));
    FitToCaption(Labelfin2);
    Labelfin2->hide();

    LabelNota2 = MakeNote(this, "LabelNota2", {24, 288, 505, 113}, {});
    LabelNota2->setFont(Arial(15));
    LabelNota2->hide();

    ProgressBar1 = Place<QProgressBar>(this, "ProgressBar1", {112, 256, 313, 20});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    ButBajarZip = MakeMaroonButton(this, "ButBajarZip", {168, 160, 169, 33}, texts::Continue, true);
    ButBajarZip->hide();

    PanelControl = Place<QFrame>(this, "PanelControl", {-462, 106, 511, 321});
    PanelControl->setFrameStyle(QFrame::Panel | QFrame::Raised);
    PanelControl->setAutoFillBackground(true);
    PanelControl->hide();

    BitBtn1 = MakeMaroonButton(this, "BitBtn1", {384, 528, 113, 33}, texts::Close);

    ButComprar = MakeMaroonButton(this, "ButComprar", {176, 176, 169, 33}, texts::Continue);
    ButComprar->hide();
}

void TForm1::CreatePanelControls() {
    Label1 = MakeLabel(PanelControl, "Label1", {40, 72, 289, 16}, texts::SignInNote);
    Label1->setFont(Arial(13));
    SetColour(Label1, QPalette::WindowText, Maroon);
    FitToCaption(Label1);

    id = MakeLabelledEdit(PanelControl, "id", {40, 120, 121, 24}, texts::IdentifierLabel, {69, 16});
    id->setFont(Arial(13));
    SetColour(id, QPalette::Text, Black);

    con = MakeLabelledEdit(PanelControl, "con", {40, 162, 121, 24}, texts::PasswordLabel, {66, 16});
    con->setEchoMode(QLineEdit::Password);

    Label6 = MakeLabel(PanelControl, "Label6", {40, 203, 395, 16}, texts::PersonNote);
    FitToCaption(Label6);
    EditPersona = Place<QLineEdit>(PanelControl, "EditPersona", {40, 224, 257, 24});

    BotControl =
        MakeButton(PanelControl, "BotControl", {352, 257, 121, 25}, texts::Download, Arial(13));
    BotControl->setDefault(true);
}

void TForm1::SetTabOrder() {
    QWidget* const order[] = {ButBajarZip, id, con, EditPersona, BotControl, BitBtn1, ButComprar};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}
