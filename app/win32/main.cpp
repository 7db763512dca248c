// ActualizarSendara.exe: downloads and installs this school year's Sendara.
#include "app/deploy/DeploymentProgram.h"
#include "app/deploy/SilentWindowProgram.h"
#include "app/win32/MessagePump.h"
#include "app/win32/Program.h"
#include "platform/ProgramArguments.h"
#include "platform/ProgramStart.h"

#include <cstdlib>

namespace {

// Controlled Folder Access refuses a program it does not know a write into
// Documents with ERROR_ACCESS_DENIED, as a folder's own rights would.
constexpr const char* CannotWriteHint =
    "Hint: where Windows Security's Controlled Folder Access protects the folder, it refuses "
    "the write as \"access denied\": allow ActualizarSendara.exe there, or give /DIR=DIR or "
    "/ALLUSERS";

HINSTANCE programInstance = nullptr;

// /SILENT: the window on its working screen while the run goes on; the
// flow's waits turn its messages.
TExitCode RunWithWindow(TDeployLog& log, const TServiceUrls& urls,
                        const std::function<TExitCode(TInstallationFlow&)>& run) {
    TSilentWindowProgram<TForm1> program(log, urls, programInstance);
    program.Form.Show();
    program.Handlers.ProcessMessages();
    return run(program.Flow);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // DLLs from System32 only, and COM for the shell link; when COM cannot
    // start, the shortcut step fails later.
    const platform::TProgramStart start;
    // With arguments the program is a deployment tool; without, it reads no
    // command line.
    const std::vector<std::string> arguments = platform::ProgramArguments(__argc, __argv);
    if (arguments.size() > 1) {
        programInstance = instance;
        TDeployProgramSetup setup;
        setup.CannotWriteHint = CannotWriteHint;
        setup.WithWindow = RunWithWindow;
        return RunDeploymentProgram(std::span(arguments).subspan(1), setup);
    }
    TProgram program({}, {}, instance);
    program.Form.Show();
    return RunMessageLoop(program.Form.Handle());
}
