// ActualizarSendara.exe: downloads and installs this school year's Sendara.
#include "app/win32/MessagePump.h"
#include "app/win32/Program.h"
#include "platform/ProgramStart.h"

// The program reads no command line.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // DLLs from System32 only, and COM for the shell link; when COM cannot
    // start, the shortcut step fails later.
    const platform::TProgramStart start;
    TProgram program({}, {}, instance);
    program.Form.Show();
    return RunMessageLoop(program.Form.Handle());
}
