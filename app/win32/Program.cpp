/*
 * Joins the window to the installation flow: events reach Flow through Form.Handlers, and Flow
 * works on that same Form.
 */
#include "app/win32/Program.h"

#include <utility>

TProgram::TProgram(HINSTANCE instance, TStartFolders folders, TServiceUrls urls)
    : Form(instance), Flow(Form, std::move(folders), std::move(urls)) {
    // The lambdas hold this, so the program must stay at one address.
    Form.Handlers = {
        .FormCreate = [this] { Flow.FormCreate(); },
        .ButComprarClick = [this] { Flow.ButComprarClick(); },
        .BotControlClick = [this] { Flow.BotControlClick(); },
        .BitBtn1Click = [this] { Flow.BitBtn1Click(); },
        .WindowClosing = [this] { Flow.WindowClosing(); },
    };
    Form.RunHandler("FormCreate", [this] { Form.FormCreate(); });
}
