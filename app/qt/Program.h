#pragma once

// The program with the Qt window: the window, its handlers and the
// installation flow, put together as app/WindowProgram.h does for both
// windows.
//
//   TProgram program;
//   program.Form.show();
//   return application.exec();

#include "app/WindowProgram.h"
#include "app/qt/MainWindow.h"

using TProgram = TWindowProgram<TForm1>;
