// The whole job by the keyboard alone: each screen's main control has the
// focus as the screen comes, Tab follows the tab order over what shows,
// Return clicks the focused button, Escape is "Cerrar"; Qt's own texts are in
// the system's language.
#include "app/qt/QtTranslations.h"
#include "support/FormProbe.h"
#include "support/SignInForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

using testhttp::TReply;

namespace {

QWidget* Focused() {
    return QApplication::focusWidget();
}

void Press(Qt::Key key) {
    ASSERT_NE(Focused(), nullptr);
    QTest::keyClick(Focused(), key);
}

void Type(const char* text) {
    ASSERT_NE(Focused(), nullptr);
    QTest::keyClicks(Focused(), text);
}

// The window shown and active, its service a test server that accepts the
// sign-in with an empty download gate: the window stays on the working
// screen with nothing running.
struct KeyboardForm {
    KeyboardForm() {
        Server.Replies({TReply::Text("1001*01/09/2023*29*0*x**ABCDEFGHIJKLMNColegio Sol*")});
        Program = std::make_unique<TProgram>(TStartFolders{}, UrlsOf(Server));
        Form = &Program->Form;
        QObject::connect(Form, &TForm1::HandlerRan,
                         [this](const QString& name) { HandlersRan.push_back(name); });
        Form->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Form));
    }

    ScopedHome Home;
    testhttp::TTestHttpServer Server;
    MessageLog Messages;
    std::unique_ptr<TProgram> Program;
    TForm1* Form = nullptr;
    QStringList HandlersRan;
};

} // namespace

TEST(Keyboard, TheWholeSignInByKeysAlone) {
    KeyboardForm keyboard;
    TForm1& form = *keyboard.Form;
    EXPECT_EQ(Focused(), form.ButComprar);
    Press(Qt::Key_Return);
    ASSERT_FALSE(form.PanelControl->isHidden());
    EXPECT_EQ(Focused(), form.id);
    Type("abc123");
    Press(Qt::Key_Tab);
    Type("k3y9");
    Press(Qt::Key_Tab);
    Type("Ana Ruiz");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form.BotControl);
    Press(Qt::Key_Return);
    EXPECT_EQ(keyboard.Server.RequestCount(), 1u);
    EXPECT_TRUE(keyboard.Messages.Shown().empty());
    // The working screen: the panel went with the focus in it.
    ASSERT_TRUE(form.PanelControl->isHidden());
    EXPECT_EQ(Focused(), form.BitBtn1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), form.BitBtn1) << "Tab reached a hidden control";
    Press(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(keyboard.HandlersRan,
              (QStringList{"ButComprarClick", "BotControlClick", "BitBtn1Click"}));
    EXPECT_TRUE(keyboard.Messages.Shown().empty());
}

// Enter in an edit is one click of "Bajar Ficheros", and nothing more: the
// screen that follows has moved the focus to "Cerrar", which it must not
// click (for either key).
TEST(Keyboard, EnterInAnEditOfThePanelSignsInAndLeavesTheWindowOpen) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        KeyboardForm keyboard;
        TForm1& form = *keyboard.Form;
        Press(Qt::Key_Return);
        Type("abc123");
        Press(Qt::Key_Tab);
        Type("k3y9");
        Press(Qt::Key_Tab);
        Type("Ana Ruiz");
        ASSERT_EQ(Focused(), form.EditPersona);
        Press(key);
        EXPECT_EQ(keyboard.Server.RequestCount(), 1u);
        EXPECT_TRUE(form.isVisible()) << "the program goes on";
        ASSERT_TRUE(form.PanelControl->isHidden()) << "on the working screen";
        EXPECT_EQ(Focused(), form.BitBtn1);
        EXPECT_EQ(keyboard.HandlersRan, (QStringList{"ButComprarClick", "BotControlClick"}));
    }
}

TEST(Keyboard, TabFollowsTheTabOrderOverWhatShows) {
    KeyboardForm keyboard;
    TForm1& form = *keyboard.Form;
    const std::vector<QWidget*> welcome = {form.ButComprar, form.BitBtn1, form.ButComprar};
    for (size_t i = 1; i < welcome.size(); ++i) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), welcome[i]) << "welcome, step " << i;
    }
    Press(Qt::Key_Return);
    const std::vector<QWidget*> signIn = {form.id,         form.con,     form.EditPersona,
                                          form.BotControl, form.BitBtn1, form.id};
    EXPECT_EQ(Focused(), signIn[0]);
    for (size_t i = 1; i < signIn.size(); ++i) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(Focused(), signIn[i]) << "sign-in, step " << i;
    }
}

TEST(Keyboard, ReturnOnAFocusedButtonClicksIt) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        KeyboardForm keyboard;
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focused(), keyboard.Form->BitBtn1);
        Press(key);
        EXPECT_FALSE(keyboard.Form->isVisible());
        EXPECT_EQ(keyboard.HandlersRan, QStringList{"BitBtn1Click"});
    }
}

// On every screen, whatever has the focus, an edit included.
TEST(Keyboard, EscapeIsCerrarOnEveryScreen) {
    const struct {
        const char* Screen;
        std::function<void(TProgram&)> Reach;
    } screens[] = {
        {"welcome", [](TProgram&) {}},
        {"signin", [](TProgram& program) { program.Form.ButComprarClick(); }},
        {"working",
         [](TProgram& program) {
             program.Form.ButComprarClick();
             program.Form.SetVisible(TControl::PanelControl, false);
         }},
        {"finished",
         [](TProgram& program) {
             program.Form.ButComprarClick();
             program.Form.SetVisible(TControl::PanelControl, false);
             program.Handlers.ShowFinishedScreen();
         }},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.Screen);
        KeyboardForm keyboard;
        screen.Reach(*keyboard.Program);
        ASSERT_NE(Focused(), nullptr);
        EXPECT_TRUE(Focused()->isVisible());
        Press(Qt::Key_Escape);
        EXPECT_FALSE(keyboard.Form->isVisible());
        EXPECT_EQ(keyboard.HandlersRan, QStringList{"BitBtn1Click"});
        EXPECT_TRUE(keyboard.Messages.Shown().empty());
    }
}

TEST(QtTexts, TheBoxesButtonsSpeakTheSystemsLanguage) {
    const auto translations = InstallQtTranslations(QLocale(QLocale::Spanish, QLocale::Spain));
    ASSERT_NE(translations, nullptr) << "Qt's Spanish translations are not installed";
    QMessageBox box(QMessageBox::NoIcon, "ActualizarSendara", "Aviso", QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "Aceptar");
}

TEST(QtTexts, AnEnglishSystemKeepsQtsEnglish) {
    const auto translations =
        InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    QMessageBox box(QMessageBox::NoIcon, "ActualizarSendara", "Aviso", QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
}
