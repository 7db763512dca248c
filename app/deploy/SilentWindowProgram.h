#pragma once

// A window put together for a deployment run that shows its progress
// (--silent), as TWindowProgram (app/WindowProgram.h) puts it together for a
// person: the window, its handlers on top of the flow, and the flow, whose
// view is the silent view over the handlers. The window opens on its working
// screen instead of the welcome screen; its buttons are never shown, and
// closing it cancels the run. Each window's program makes one:
//
//   TSilentWindowProgram<TForm1> program(log, urls);  // then the window's own arguments
//   program.Form.Show...
//   return run(program.Flow);

#include "app/FormHandlers.h"
#include "app/InstallationFlow.h"
#include "app/deploy/SilentView.h"

#include <utility>

template <typename TForm> class TSilentWindowProgram {
public:
    template <typename... TFormArguments>
    TSilentWindowProgram(TDeployLog& log, TServiceUrls urls, TFormArguments&&... formArguments)
        : Form(std::forward<TFormArguments>(formArguments)...), Handlers(Form, Flow),
          View(Handlers, log), Flow(View, std::move(urls)) {
        TWindowHandlers handlers = Handlers.WindowHandlers();
        // No welcome screen and no installation folder of the window's own:
        // the run settles its folders.
        handlers.FormCreate = [this] { Handlers.ShowWorkingScreen(); };
        Form.Handlers = std::move(handlers);
        Form.RunHandler("FormCreate", [this] { Form.FormCreate(); });
    }
    TSilentWindowProgram(const TSilentWindowProgram&) = delete;
    TSilentWindowProgram& operator=(const TSilentWindowProgram&) = delete;

    TForm Form;
    TFormHandlers Handlers;
    TSilentView View;
    TInstallationFlow Flow;
};
