// ActualizarSendara.exe: downloads and installs this school year's Sendara.
#include "app/win32/MessagePump.h"
#include "app/win32/Program.h"
#include "platform/ComApartment.h"
#include "platform/DllSearch.h"

// The program reads no command line.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    platform::LoadDllsFromSystemOnly();
    // COM for this thread, for the shell link; when it cannot start, the
    // shortcut step fails later.
    const platform::TComApartment com;
    TProgram program(instance);
    program.Form.Show();
    return RunMessageLoop(program.Form.Handle());
}
