// main() for test programs that drive real widgets: one QApplication for the
// whole program, on the offscreen platform unless another is asked for, and a
// dialog that no test answers fails its test instead of waiting for a person.
#include "tests/QtTestMain/UnansweredDialogs.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const TUnansweredDialogWatch watch;
    return RUN_ALL_TESTS();
}
