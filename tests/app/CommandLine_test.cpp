// The program reads no command line: Qt's own options given to the real
// program change nothing.
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TempDir.h"

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Runs the program until its window has been made (start-up ends by creating
// the installation folder), then ends it and returns what it wrote to stderr.
QString StartAndStop(const QStringList& arguments) {
    const ScopedHome home;
    QProcess program;
    program.setProgram(QStringLiteral(SENDARA_BIN_DIR "/ActualizarSendara"));
    program.setArguments(arguments);
    program.start();
    EXPECT_TRUE(program.waitForStarted());
    // Each wait ends early when the program exits; a program that never gets
    // there is stopped by the test's own time limit.
    while (!std::filesystem::exists(home.Documents() / "ProgramaSendara23_24") &&
           program.state() == QProcess::Running) {
        program.waitForFinished(50);
    }
    EXPECT_EQ(program.state(), QProcess::Running) << "the program ended by itself";
    program.kill();
    program.waitForFinished();
    return QString::fromLocal8Bit(program.readAllStandardError());
}

// A style sheet Qt cannot parse: had Qt read it, it would say so on stderr
// before the window is made.
TEST(CommandLine, TheStyleSheetOptionIsIgnored) {
    const ziptest::TempDir folder;
    const std::filesystem::path sheet = folder.Path() / "broken.qss";
    std::ofstream(sheet) << "QWidget { color: ;;; {{{\n";
    const QString sheetPath = QString::fromStdString(sheet.string());
    for (const QStringList& arguments :
         {QStringList{"-stylesheet", sheetPath}, QStringList{"-stylesheet=" + sheetPath}}) {
        const QString errors = StartAndStop(arguments);
        EXPECT_FALSE(errors.contains("stylesheet")) << errors.toStdString();
    }
}

} // namespace
