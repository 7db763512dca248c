// main() for the window's tests on a screen of 144 pixels per inch: the
// offscreen platform takes its logical DPI from QT_FONT_DPI, read when the
// QApplication is made. Built twice: once with Qt's own high-DPI scaling (Qt
// then scales everything by its device pixel ratio and reports 96 DPI), once
// with it turned off (Qt reports 144 DPI and the window scales its layout).
// The offscreen screen is one on which the window fits at that DPI. A dialog
// that no test answers fails its test.
#include "tests/QtTestMain/UnansweredDialogs.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" SENDARA_OFFSCREEN_SCREEN, 1);
    setenv("QT_FONT_DPI", "144", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", SENDARA_QT_HIGHDPI_SCALING, 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const TUnansweredDialogWatch watch;
    return RUN_ALL_TESTS();
}
