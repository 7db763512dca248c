// ActualizarSendara: downloads and installs this school year's Sendara.
#include "app/deploy/DeploymentProgram.h"
#include "app/qt/Program.h"
#include "app/qt/QtTranslations.h"
#include "platform/ProgramArguments.h"
#include "platform/ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv) {
    const platform::TProgramStart start;
    // With arguments the program is a deployment tool, which needs no
    // display: no QApplication is made for it.
    const std::vector<std::string> arguments = platform::ProgramArguments(argc, argv);
    if (arguments.size() > 1) {
        return RunDeploymentProgram(std::span(arguments).subspan(1), {});
    }
    // Without, it reads no command line: Qt is given only the program's
    // name, so options such as -stylesheet, -style or -reverse change nothing.
    char name[] = "ActualizarSendara";
    char* qtArguments[] = {name, nullptr};
    int count = 1;
    QApplication application(count, qtArguments);
    const auto qtTexts = InstallQtTranslations();
    TProgram program;
    program.Form.show();
    return application.exec();
}
