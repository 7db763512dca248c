#pragma once

// The program on Windows: the window, the flow's handlers and the
// installation flow, bound together, the window on its welcome screen.
//
//   TProgram program(instance);
//   program.Form.Show();
//   return RunMessageLoop(program.Form.Handle());

#include "app/FormHandlers.h"
#include "app/InstallationFlow.h"
#include "app/win32/MainWindow.h"

class TProgram {
public:
    explicit TProgram(HINSTANCE instance = GetModuleHandleW(nullptr), TStartFolders folders = {},
                      TServiceUrls urls = {});
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TForm1 Form;
    TFormHandlers Handlers;
    TInstallationFlow Flow;
};
