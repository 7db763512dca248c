// What a screen reader finds in the window through Qt's accessibility
// interface: every edit named after its label, the bar named, and on each
// screen only what shows, in reading order.
#include "app/WindowTexts.h"
#include "app/qt/QStringAnsi.h"
#include "support/ScreenPictures.h"

#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct TRead {
    QAccessible::Role Role;
    QString Name;

    bool operator==(const TRead&) const = default;
};

void PrintTo(const TRead& read, std::ostream* out) {
    *out << "(" << static_cast<int>(read.Role) << ", \"" << read.Name.toStdString() << "\")";
}

// A text as a reader says it: the labels' no-break spaces are blanks.
QString Said(QString text) {
    return text.replace(QChar(0x00A0), QChar(u' '));
}

QString Text(TAnsiStringView ansi) {
    return Said(AnsiToQString(ansi).replace(QChar(u'\r'), QChar(u'\n')));
}

// Depth first from the window, every object that is not invisible and has a
// name, as a screen reader walks them.
void ReadOut(QAccessibleInterface* object, std::vector<TRead>& read) {
    for (int i = 0; i < object->childCount(); ++i) {
        QAccessibleInterface* child = object->child(i);
        if (!child || child->state().invisible) {
            continue;
        }
        const QString name = child->text(QAccessible::Name);
        if (!name.isEmpty()) {
            read.push_back({child->role(), Said(name)});
        }
        ReadOut(child, read);
    }
}

std::vector<TRead> ReadOut(TForm1& form) {
    std::vector<TRead> read;
    ReadOut(QAccessible::queryAccessibleInterface(&form), read);
    return read;
}

using enum QAccessible::Role;

} // namespace

TEST(ScreenReader, ReadsEachScreenInOrderWithEveryControlNamed) {
    const std::map<std::string, std::vector<TRead>, std::less<>> expected = {
        {"welcome",
         {{StaticText, Text(texts::Welcome)},
          {StaticText, "..."},
          {Button, "Cerrar"},
          {Button, "Continuar"}}},
        {"signin",
         {{StaticText, Text(texts::SignInNote)},
          {StaticText, "Identificador"},
          {EditableText, "Identificador"},
          {StaticText, Text(texts::PasswordLabel)},
          {EditableText, Text(texts::PasswordLabel)},
          {StaticText, Text(texts::PersonNote)},
          {EditableText, Text(texts::PersonNote)},
          {Button, "Bajar Ficheros"},
          {Button, "Cerrar"}}},
        {"working",
         {{StaticText, Text(texts::Downloading)},
          {StaticText, "..."},
          {ProgressBar, "Progreso"},
          {Button, "Cerrar"}}},
        {"finished",
         {{StaticText, Text(texts::Downloading)},
          {StaticText, Text(texts::Finished)},
          {StaticText, "SendaWin"},
          {Button, "Cerrar"}}},
    };
    int screens = 0;
    VisitTheFourScreens([&](TForm1& form, std::string_view screen) {
        ++screens;
        EXPECT_EQ(ReadOut(form), expected.find(screen)->second) << screen;
    });
    EXPECT_EQ(screens, 4);
}

TEST(ScreenReader, ThePasswordIsNotGivenOut) {
    VisitTheFourScreens([](TForm1& form, std::string_view screen) {
        if (screen == "signin") {
            QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(form.con);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(form.con->text(), "ab12");
            EXPECT_FALSE(edit->text(QAccessible::Value).contains("ab12"));
        }
    });
}
