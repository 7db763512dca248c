// The program without arguments reads no command line; with arguments it is
// the deployment tool, which takes no option of Qt's: the window's options
// (-stylesheet, -style, -reverse) change nothing, as no QApplication ever
// sees them.
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TempDir.h"

#include <QProcess>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A style sheet Qt cannot parse: had Qt read it, it would say so on stderr.
TEST(CommandLine, QtsOptionsAreNoSwitchesAndReachNoQt) {
    const ScopedHome home;
    const ziptest::TempDir folder;
    const std::filesystem::path sheet = folder.Path() / "broken.qss";
    std::ofstream(sheet) << "QWidget { color: ;;; {{{\n";
    const QString sheetPath = QString::fromStdString(sheet.string());
    for (const QStringList& arguments :
         {QStringList{"-stylesheet", sheetPath}, QStringList{"-stylesheet=" + sheetPath},
          QStringList{"-reverse"}}) {
        QProcess program;
        program.setProgram(QStringLiteral(SENDARA_BIN_DIR "/ActualizarSendara"));
        program.setArguments(arguments);
        program.start();
        ASSERT_TRUE(program.waitForFinished(60'000));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitCode(), 2) << errors.toStdString();
        EXPECT_TRUE(errors.contains("argument 1 is no switch")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("Could not parse")) << errors.toStdString();
        EXPECT_FALSE(std::filesystem::exists(home.Documents() / "ProgramaSendara23_24"))
            << "no window was made";
    }
}

} // namespace
