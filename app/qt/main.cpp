// ActualizarSendara: downloads and installs this school year's Sendara.
#include "app/deploy/DeploymentProgram.h"
#include "app/deploy/SilentWindowProgram.h"
#include "app/qt/Program.h"
#include "app/qt/QtTranslations.h"
#include "platform/ProgramArguments.h"
#include "platform/ProgramStart.h"

#include <QApplication>

namespace {

// Qt is given only the program's name, so options such as -stylesheet,
// -style or -reverse change nothing.
struct TQtApplication {
    char Name[18] = "ActualizarSendara";
    char* Arguments[2] = {Name, nullptr};
    int Count = 1;
    QApplication Application{Count, Arguments};
};

// --silent: the window on its working screen while the run goes on.
TExitCode RunWithWindow(TDeployLog& log, const TServiceUrls& urls,
                        const std::function<TExitCode(TInstallationFlow&)>& run) {
    TQtApplication qt;
    const auto qtTexts = InstallQtTranslations();
    TSilentWindowProgram<TForm1> program(log, urls);
    program.Form.show();
    program.Handlers.ProcessMessages();
    return run(program.Flow);
}

} // namespace

int main(int argc, char** argv) {
    const platform::TProgramStart start;
    // With arguments the program is a deployment tool; unattended, it needs
    // no display: no QApplication is made for it.
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    if (arguments.size() > 1) {
        TDeployProgramSetup setup;
        setup.WithWindow = RunWithWindow;
        return RunDeploymentProgram(std::span(arguments).subspan(1), setup);
    }
    // Without, it reads no command line.
    TQtApplication qt;
    const auto qtTexts = InstallQtTranslations();
    TProgram program;
    program.Form.show();
    return qt.Application.exec();
}
