// The first half of "Bajar Ficheros"'s run: the package into the installation
// folder, with the hourglass shown while it arrives.
#include "app/MainWindow.h"

#include "app/Messages.h"
#include "app/WaitCursor.h"
#include "app/WidgetText.h"
#include "app/WindowTexts.h"
#include "service/FileDownload.h"
#include "service/ServiceMessages.h"

#include <QCoreApplication>
#include <QProgressBar>

bool TForm1::DownloadPackage() {
    ProgressBar1->show();
    SetCaption(LabelNota, texts::Downloading);
    const TWaitCursor hourglass;
    const TRequestOutcome outcome =
        GetIntoNewFile(HTTP, Urls.PackageBaseUrl + std::string(State.PackageFileName),
                       State.InstallFolder + std::string(State.PackageFileName));
    if (outcome == TRequestOutcome::Failed) {
        ShowMessage(kConnectionFailedMessage);
        Terminate();
    }
    return outcome == TRequestOutcome::Completed;
}

// The program ends once the running handler has returned: closing the only
// window ends the event loop.
void TForm1::Terminate() {
    close();
    QCoreApplication::quit();
}
