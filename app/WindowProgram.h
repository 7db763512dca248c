#pragma once

// A window put together with its installation flow, the same way for both
// windows: the window (the view of the handlers), the window's handlers on
// top of the flow (app/FormHandlers.h), and the flow, whose view the handlers
// are. The window's own handlers call the flow's handlers, and the window
// starts on its welcome screen. Each window names its program:
//
//   using TProgram = TWindowProgram<TForm1>; // app/qt/Program.h, app/win32/Program.h
//   TProgram program(folders, urls);          // then the window's own arguments
//   program.Form.Show...

#include "app/FormHandlers.h"
#include "app/InstallationFlow.h"

#include <utility>

template <typename TForm> class TWindowProgram {
public:
    template <typename... TFormArguments>
    explicit TWindowProgram(TStartFolders folders = {}, TServiceUrls urls = {},
                            TFormArguments&&... formArguments)
        : Form(std::forward<TFormArguments>(formArguments)...),
          Handlers(Form, Flow, std::move(folders)), Flow(Handlers, std::move(urls)) {
        Form.Handlers = Handlers.WindowHandlers();
        Form.RunHandler("FormCreate", [this] { Form.FormCreate(); });
    }
    TWindowProgram(const TWindowProgram&) = delete;
    TWindowProgram& operator=(const TWindowProgram&) = delete;

    TForm Form;
    TFormHandlers Handlers;
    TInstallationFlow Flow;
};
