#pragma once

// The real window on its welcome screen, shown, for tests that drive it;
// every box it would show is recorded instead, and every handler that runs.

#include "app/win32/MainWindow.h"
#include "support/ScreenStates.h"
#include "tests/common/MessageLog.h"

#include <string>
#include <vector>

struct ShownForm {
    ShownForm();
    // A quit request the window made is taken back, so the next test's
    // pumping runs.
    ~ShownForm();

    MessageLog Messages;
    TForm1 Form;
    std::vector<std::string> HandlersRan;
};

// The client-area rectangle of a control within its parent.
RECT BoundsInParent(HWND control);
// "left,top widthxheight"
std::string Describe(const RECT& bounds);
