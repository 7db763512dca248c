// ActualizarSendara.exe: downloads and installs this school year's Sendara.
#include "app/win32/MessagePump.h"
#include "app/win32/Program.h"

#include <objbase.h>

namespace {

// COM for this thread as a single-threaded apartment, for the shell link;
// when it cannot start, the shortcut step reports that later.
class TComApartment {
public:
    TComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~TComApartment() {
        if (initialised_)
            CoUninitialize();
    }
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool initialised_;
};

} // namespace

// The program reads no command line.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const TComApartment com;
    TProgram program(instance);
    program.Form.Show();
    return RunMessageLoop(program.Form.Handle());
}
