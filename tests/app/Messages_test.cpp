// The one place that shows boxes, and the error box for escaping exceptions.
#include "app/MessageBoxes.h"
#include "support/FormProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// completeBaseName drops just the last suffix, so a program called tests.gui.exe would give
// "tests.gui". The expected caption comes from the running test program, so renaming that program
// breaks no check.
QString ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

std::string ProgramFileNameUtf8() {
    return ProgramFileName().toStdString();
}

} // namespace

struct FullStopCase {
    const char* Text;
    const char* Shown;
};

// GoogleTest finds this overload through the argument's type. PrintToString quotes and escapes the
// text, so a case ending in a carriage return stays readable in the output.
void PrintTo(const FullStopCase& row, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(row.Text));
}

class ErrorBoxText : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(ErrorBoxText, GetsAFullStopAfterACharacterAboveTheFullStop) {
    const FullStopCase& row = GetParam();
    MessageLog log;
    RunGuarded([&] { throw std::runtime_error(row.Text); });
    ASSERT_EQ(log.Shown().size(), 1u);
    EXPECT_EQ(log.Shown()[0].Kind, TMessageKind::Error);
    EXPECT_EQ(log.Shown()[0].Text, row.Shown);
    EXPECT_EQ(log.Shown()[0].Caption, ProgramFileNameUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorBoxText,
    ::testing::Values(FullStopCase{"", ""}, FullStopCase{"Cannot open file", "Cannot open file."},
                      FullStopCase{"Ya termina.", "Ya termina."},
                      FullStopCase{"Error 00005", "Error 00005."},
                      FullStopCase{"Falta la carpeta C:/", "Falta la carpeta C:/."},
                      FullStopCase{"Mira:", "Mira:."}, FullStopCase{"Fin!", "Fin!"},
                      FullStopCase{"(nada)", "(nada)"}, FullStopCase{"guion -", "guion -"},
                      FullStopCase{"coma,", "coma,"}, FullStopCase{"espacio ", "espacio "},
                      FullStopCase{"l\xC3\xADnea\r", "l\xC3\xADnea\r"},
                      FullStopCase{"Contrase\xC3\xB1", "Contrase\xC3\xB1."},
                      FullStopCase{"29\xE2\x82\xAC", "29\xE2\x82\xAC."}));

TEST(RunGuarded, ShowsNothingWhenTheHandlerSucceeds) {
    MessageLog log;
    bool ran = false;
    RunGuarded([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.Shown().empty());
}

// An int carries no text, so the box is empty, and an empty text gets no full stop either.
TEST(RunGuarded, AnExceptionOfAnotherKindGivesAnEmptyErrorBox) {
    MessageLog log;
    RunGuarded([] { throw 42; });
    ASSERT_EQ(log.Shown().size(), 1u);
    EXPECT_EQ(log.Shown()[0].Kind, TMessageKind::Error);
    EXPECT_EQ(log.Shown()[0].Text, "");
}

TEST(RunGuarded, AMessageShownBeforeTheFailureComesFirst) {
    MessageLog log;
    RunGuarded([] {
        ShowMessage("Falta el Identificador"_ansi);
        throw std::runtime_error("Archiver: Cannot open file");
    });
    ASSERT_EQ(log.Shown().size(), 2u);
    EXPECT_EQ(log.Shown()[0].Kind, TMessageKind::Message);
    EXPECT_EQ(log.Shown()[1].Text, "Archiver: Cannot open file.");
}

TEST(ShowMessage, RecordsTheTextAsUtf8WithTheProgramsTitle) {
    MessageLog log;
    ShowMessage("Contrase\xF1"
                "a de 4 caracteres\r\xA1Gracias!"_ansi);
    ASSERT_EQ(log.Shown().size(), 1u);
    EXPECT_EQ(log.Shown()[0].Kind, TMessageKind::Message);
    EXPECT_EQ(log.Shown()[0].Text, "Contrase\xC3\xB1"
                                   "a de 4 caracteres\r\xC2\xA1Gracias!");
    EXPECT_EQ(log.Shown()[0].Caption, ProgramFileNameUtf8());
}

TEST(ScopedMessageHandler, PutsThePreviousHandlerBack) {
    MessageLog outer;
    {
        MessageLog inner;
        ShowMessage("dentro"_ansi);
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    ShowMessage("fuera"_ansi);
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].Text, "fuera");
}

// The default handler: a real modal box, answered by a timer as a person would.
struct SeenBox {
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int Buttons = 0;
    bool Modal = false;
    bool PlainText = false;
};

// show() blocks in the modal box's own event loop, so the timer has to be queued before it. The
// timer fires inside that loop, copies what the box shows and presses OK, which lets show()
// return. No MessageLog may be alive here, since it would take the message and no box would open.
SeenBox AnswerNextBox(const std::function<void()>& show) {
    SeenBox seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(),
                box->icon(),        static_cast<int>(box->buttons().size()),
                box->isModal(),     ShowsAsPlainText(*box, box->text())};
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return seen;
}

TEST(DefaultBoxes, MessageHasNoIconOneOkAndBreaksLinesAtCarriageReturns) {
    const SeenBox seen = AnswerNextBox([] { ShowMessage("Primera\rSegunda\r\nTercera"_ansi); });
    EXPECT_EQ(seen.Title, ProgramFileName());
    EXPECT_EQ(seen.Text, "Primera\nSegunda\nTercera");
    EXPECT_EQ(seen.Icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.Buttons, 1);
    EXPECT_TRUE(seen.Modal);
}

// Service texts and item names reach these boxes: markup is shown as written.
TEST(DefaultBoxes, MessageAndErrorBoxShowMarkupAsPlainText) {
    const std::function<void()> boxes[] = {
        [] { ShowMessage("<b>x</b>"_ansi); },
        [] { RunGuarded([] { throw std::runtime_error("<b>x</b>"); }); },
    };
    for (const auto& show : boxes) {
        const SeenBox seen = AnswerNextBox(show);
        EXPECT_TRUE(seen.Text.startsWith("<b>x</b>")) << seen.Text.toStdString();
        EXPECT_TRUE(seen.PlainText);
    }
}

TEST(DefaultBoxes, ErrorBoxHasTheErrorIcon) {
    const SeenBox seen =
        AnswerNextBox([] { RunGuarded([] { throw std::runtime_error("No se pudo"); }); });
    EXPECT_EQ(seen.Title, ProgramFileName());
    EXPECT_EQ(seen.Text, "No se pudo.");
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Buttons, 1);
}
