// main() of every Windows test program: GoogleTest's, with nothing left to
// wait for a person. The system's own boxes (a crash, a drive without a disk)
// are turned off for the program and the programs it starts, and a box or
// dialog of the program that no test answers fails its test.
#include "tests/common/UnansweredDialogsWindows.h"

#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv) {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    ::testing::InitGoogleTest(&argc, argv);
    const ziptest::TUnansweredDialogWatch watch;
    return RUN_ALL_TESTS();
}
