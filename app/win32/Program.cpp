#include "app/win32/Program.h"

#include <utility>

TProgram::TProgram(HINSTANCE instance, TStartFolders folders, TServiceUrls urls)
    : Form(instance), Handlers(Form, Flow, std::move(folders)), Flow(Handlers, std::move(urls)) {
    Form.Handlers = Handlers.WindowHandlers();
    Form.RunHandler("FormCreate", [this] { Form.FormCreate(); });
}
