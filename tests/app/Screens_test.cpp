// The window's screens and transitions, driven through the real widgets.
#include "app/WindowTexts.h"
#include "app/qt/QStringAnsi.h"
#include "support/FormProbe.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

namespace {

using Names = std::set<QString>;

QString AsShown(TAnsiStringView ansi) {
    return AnsiToQString(ansi).replace(QChar(u'\r'), QChar(u'\n'));
}

// A label's text with its no-break spaces read as the blanks they stand for.
QString Plain(const QLabel* label) {
    // text() returns a copy, so the replacement leaves the label itself as it was.
    return label->text().replace(QChar(0x00A0), QChar(u' '));
}

// Searches nested children too and finds hidden ones, but a control of another type under that
// name counts as missing. EXPECT_NE is used because ASSERT_NE cannot stand in a function that
// returns a value.
template <typename Control> Control* Find(const TForm1& form, const char* name) {
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// The click runs the form's handler before mouseClick returns, so callers can check the sign-in
// screen on the next line.
void ClickContinue(TForm1& form) {
    QTest::mouseClick(Find<QPushButton>(form, "ButComprar"), Qt::LeftButton);
}

} // namespace

TEST(WelcomeScreen, ShowsTheNoteTheSizeLabelContinueAndClose) {
    StartedForm started;
    TForm1& form = *started.Form;
    // The whole set is compared, so an extra control fails the test just as a missing one does.
    EXPECT_EQ(ShownControls(form), (Names{"LabelNota", "lblSize", "ButComprar", "BitBtn1"}));
    EXPECT_EQ(Plain(Find<QLabel>(form, "LabelNota")), AsShown(texts::Welcome));
    EXPECT_EQ(Find<QLabel>(form, "lblSize")->text(), "...");
    EXPECT_EQ(Find<QPushButton>(form, "ButComprar")->text(), "Continuar");
    EXPECT_EQ(Find<QPushButton>(form, "BitBtn1")->text(), "Cerrar");
    EXPECT_EQ(form.windowTitle(), "Actualizar el Programa Sendara");
    EXPECT_EQ(form.width(), 550);
    // The panel is not among the shown controls yet; its place is checked while it is still
    // hidden.
    EXPECT_EQ(Find<QWidget>(form, "PanelControl")->pos(), QPoint(10, 10));
    EXPECT_TRUE(started.Messages.Shown().empty());
}

// The euro sign is the telling case: Windows-1252 has it at 0x80, where Latin-1 has a control
// character, while á and ñ have the same byte in both.
TEST(WelcomeScreen, ShowsTheWindows1252CharactersAsThemselves) {
    StartedForm started;
    const QString note = Find<QLabel>(*started.Form, "LabelNota")->text();
    EXPECT_TRUE(note.contains(u"f\u00e1cilmente")) << note.toStdString();
    EXPECT_TRUE(note.contains(u"a\u00f1os")) << note.toStdString();
    EXPECT_TRUE(note.contains(u"(29\u20ac).")) << note.toStdString();
    EXPECT_EQ(Find<QLabel>(*started.Form, "con.EditLabel")->text(), u"Contrase\u00f1a");
}

// The panel lies over the note, the size label and the bar, which the flow
// has shown: while it covers them whole they are hidden, so that no screen
// reader reads them; what sticks out of it shows.
TEST(SignInScreen, ContinueShowsThePanelOverTheNoteAndTheProgress) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    ClickContinue(form);
    EXPECT_EQ(ShownControls(form), (Names{"PanelControl", "BitBtn1"}));
    EXPECT_EQ(Find<QLabel>(form, "LabelNota")->text(), "....Descargando....");
    const QRect panel = Find<QWidget>(form, "PanelControl")->geometry();
    for (const char* behind : {"LabelNota", "lblSize", "ProgressBar1"}) {
        EXPECT_TRUE(panel.contains(Find<QWidget>(form, behind)->geometry())) << behind;
    }
    form.resize(form.width() + 120, form.height());
    EXPECT_EQ(ShownControls(form), (Names{"lblSize", "ProgressBar1", "PanelControl", "BitBtn1"}));
    form.SetVisible(TControl::PanelControl, false);
    EXPECT_EQ(ShownControls(form), (Names{"LabelNota", "lblSize", "ProgressBar1", "BitBtn1"}));
}

// The mask character depends on the platform's style, so none is named here: the display must have
// four characters, no "a", and be four copies of its own first character.
TEST(SignInScreen, PasswordEditShowsAMaskForEachCharacter) {
    StartedForm started;
    started.Form->show();
    ClickContinue(*started.Form);
    auto* password = Find<QLineEdit>(*started.Form, "con");
    QTest::keyClicks(password, "ab1z");
    EXPECT_EQ(password->text(), "ab1z");
    EXPECT_EQ(password->displayText().size(), 4);
    EXPECT_FALSE(password->displayText().contains(QChar(u'a')));
    EXPECT_EQ(password->displayText(), QString(4, password->displayText().at(0)));
}

// Each case pairs the name of an edit with a key. Three edits and two keys give six cases;
// Key_Return is the main key and Key_Enter the one on the keypad.
class EnterInAnEdit : public ::testing::TestWithParam<std::tuple<const char*, Qt::Key>> {};

TEST_P(EnterInAnEdit, ActsAsBajarFicheros) {
    const auto [name, key] = GetParam();
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    ClickContinue(form);
    // Both spies are made after ClickContinue, so the handler run by that click is not counted. A
    // count of one in each shows that the key presses the button once and does not also call the
    // handler directly.
    QSignalSpy ran(&form, &TForm1::HandlerRan);
    QSignalSpy clicked(Find<QPushButton>(form, "BotControl"), &QPushButton::clicked);
    auto* edit = Find<QLineEdit>(form, name);
    edit->setFocus();
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, key);
    // An assertion, because the next line reads the first recorded signal.
    ASSERT_EQ(ran.count(), 1);
    EXPECT_EQ(ran.at(0).at(0).toString(), "BotControlClick");
    EXPECT_EQ(clicked.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(PanelEdits, EnterInAnEdit,
                         ::testing::Combine(::testing::Values("id", "con", "EditPersona"),
                                            ::testing::Values(Qt::Key_Return, Qt::Key_Enter)));

// This checks the properties alone; what Enter does in the edits is covered by EnterInAnEdit.
TEST(SignInScreen, BajarFicherosIsTheDefaultButtonWithAHandCursor) {
    StartedForm started;
    auto* button = Find<QPushButton>(*started.Form, "BotControl");
    EXPECT_TRUE(button->isDefault());
    for (const char* name : {"BotControl", "ButComprar", "ButBajarZip", "BitBtn1"}) {
        EXPECT_EQ(Find<QWidget>(*started.Form, name)->cursor().shape(), Qt::PointingHandCursor)
            << name;
    }
}

// Geometry is relative to the parent, so a control inside the panel must keep exactly the same
// rectangle when the window grows. The rectangles are stored by object name: two controls sharing
// a name would share one entry.
TEST(Window, WideningStretchesOnlyTheSizeLabelAndTheProgressBar) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    std::map<QString, QRect> before;
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        before[control->objectName()] = control->geometry();
    }
    form.resize(form.width() + 120, form.height());
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        QRect expected = before[control->objectName()];
        if (control->objectName() == "lblSize" || control->objectName() == "ProgressBar1") {
            expected.setWidth(expected.width() + 120);
        }
        EXPECT_EQ(control->geometry(), expected) << control->objectName().toStdString();
    }
    // The fixed widths also pin the starting sizes: 440 is 320 + 120, and 433 is 313 + 120.
    EXPECT_EQ(Find<QWidget>(form, "lblSize")->width(), 440);
    EXPECT_EQ(Find<QWidget>(form, "ProgressBar1")->width(), 433);
}

TEST(FinishedScreen, ShowsTheFinishTextTheIconAndCloseOnly) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    ClickContinue(form);
    form.SetVisible(TControl::PanelControl, false); // as an accepted sign-in leaves it
    started.Program->Handlers.ShowFinishedScreen();
    EXPECT_EQ(ShownControls(form),
              (Names{"LabelNota", "LabelNota2", "ImageFin", "Labelfin2", "BitBtn1"}));
    const auto* note = Find<QLabel>(form, "LabelNota");
    EXPECT_EQ(note->text(), "....Descargando....");
    EXPECT_TRUE(note->font().bold());
    EXPECT_EQ(Plain(Find<QLabel>(form, "LabelNota2")), AsShown(texts::Finished));
    EXPECT_TRUE(Find<QLabel>(form, "LabelNota2")->text().contains(u"\u00a1\u00a1 IMPORTANTE !!"));
    const auto* icon = Find<QLabel>(form, "ImageFin");
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(icon->size(), QSize(32, 32));
    EXPECT_EQ(Find<QLabel>(form, "Labelfin2")->text(), "SendaWin");
}

// The frame is measured, title bar included, against the part of the screen left free by panels
// and task bars.
TEST(Window, OpensCentredOnTheScreen) {
    StartedForm started;
    started.Form->show();
    const QRect screen = started.Form->screen()->availableGeometry();
    const QRect frame = started.Form->frameGeometry();
    EXPECT_EQ(frame.center().x(), screen.center().x());
    // With the window 659 high, as the pictures test expects, an available height of 600 takes the
    // other branch: centring would put the title bar above the top edge.
    if (frame.height() <= screen.height()) {
        EXPECT_EQ(frame.center().y(), screen.center().y());
    } else {
        EXPECT_EQ(frame.top(), screen.top()); // the title bar stays reachable
    }
}

TEST(Window, CerrarClosesIt) {
    StartedForm started;
    started.Form->show();
    QTest::mouseClick(Find<QPushButton>(*started.Form, "BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(started.Form->isVisible());
    EXPECT_TRUE(started.Messages.Shown().empty());
}

// A failing handler must still emit HandlerRan, since the tests rely on that signal to know that a
// handler has ended. RunHandler is called with a throwing body, so no real download has to fail.
TEST(Window, AnExceptionLeavingAHandlerIsShownAndTheWindowGoesOn) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    QSignalSpy ran(&form, &TForm1::HandlerRan);
    form.RunHandler("ButBajarZipClick", [] { throw std::runtime_error("Archiver: Cannot open"); });
    ASSERT_EQ(started.Messages.Shown().size(), 1u);
    EXPECT_EQ(started.Messages.Shown()[0].Kind, TMessageKind::Error);
    EXPECT_EQ(started.Messages.Shown()[0].Text, "Archiver: Cannot open.");
    ASSERT_EQ(ran.count(), 1);
    EXPECT_EQ(ran.at(0).at(0).toString(), "ButBajarZipClick");
    // A normal click afterwards shows that the failure left the window able to run its next
    // handler.
    ClickContinue(form);
    EXPECT_FALSE(Find<QWidget>(form, "PanelControl")->isHidden());
}
