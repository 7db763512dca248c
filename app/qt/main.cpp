// ActualizarSendara: downloads and installs this school year's Sendara.
#include "app/qt/Program.h"
#include "app/qt/QtTranslations.h"
#include "platform/ProgramStart.h"

#include <QApplication>

int main() {
    const platform::TProgramStart start;
    // The program reads no command line: Qt is given only the program's
    // name, so options such as -stylesheet, -style or -reverse change nothing.
    char name[] = "ActualizarSendara";
    char* arguments[] = {name, nullptr};
    int count = 1;
    QApplication application(count, arguments);
    const auto qtTexts = InstallQtTranslations();
    TProgram program;
    program.Form.show();
    return application.exec();
}
