// main() for the window's tests on a 1366 x 768 screen at a scale of its
// own: the offscreen platform takes its screen from a configuration file and
// Qt its scale factor from QT_SCALE_FACTOR, both read when the QApplication
// is made. A dialog that no test answers fails its test.
#include "tests/QtTestMain/UnansweredDialogs.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" SENDARA_OFFSCREEN_SCREEN, 1);
    setenv("QT_SCALE_FACTOR", SENDARA_SCALE_FACTOR, 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const TUnansweredDialogWatch watch;
    return RUN_ALL_TESTS();
}
