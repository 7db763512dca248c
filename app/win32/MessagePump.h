#pragma once

// The program's message loop and its "process pending messages". Both give
// the main window's keyboard messages to the dialog manager first, which moves
// the focus on Tab and turns Enter in an edit into a click of the window's
// default button.

#include <windows.h>

// Dispatches until the queue is empty. A quit request met on the way is put
// back for the message loop, and pumping stops there.
void ProcessPendingMessages(HWND mainWindow);

// Dispatches until the program is asked to quit; returns the quit code.
int RunMessageLoop(HWND mainWindow);
