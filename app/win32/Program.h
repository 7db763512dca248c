#pragma once

// The program with the Win32 window: the window, its handlers and the
// installation flow, put together as app/WindowProgram.h does for both
// windows; the window's own argument (the module) comes last.
//
//   TProgram program({}, {}, instance);
//   program.Form.Show();
//   return RunMessageLoop(program.Form.Handle());

#include "app/WindowProgram.h"
#include "app/win32/MainWindow.h"

using TProgram = TWindowProgram<TForm1>;
