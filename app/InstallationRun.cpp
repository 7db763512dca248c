// The second half of "Bajar Ficheros"'s run: the downloaded package checked,
// extracted and deleted, the marker written, the invoice fetched, the desktop
// shortcut made and the finished screen shown.
#include "app/MainWindow.h"

#include "app/InstallationTexts.h"
#include "app/Messages.h"
#include "platform/CodePages.h"
#include "platform/DesktopShortcut.h"
#include "platform/Folders.h"
#include "platform/TextLineFile.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// The package counts as downloaded when a file of that name holds something;
// a folder of that name holds nothing a directory search would size.
bool PackageLooksDownloaded(const std::string& ansiPath) {
    std::error_code error;
    const std::filesystem::path path(codepages::AnsiToUtf8(ansiPath));
    return std::filesystem::is_regular_file(path, error) &&
           std::filesystem::file_size(path, error) > 0 && !error;
}

} // namespace

void TForm1::ButBajarZipClick() {
    if (DownloadPackage() && !Closing())
        RunInstallation();
}

void TForm1::RunInstallation() {
    const std::string package = State.InstallFolder + std::string(State.PackageFileName);
    // One second's pause before the package is looked at; events wait meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    if (!PackageLooksDownloaded(package)) {
        ShowMessage(texts::PackageProblem);
        return;
    }
    if (!ExtractPackage(package))
        return;
    std::error_code ignored; // a package that cannot be deleted is left behind
    std::filesystem::remove(codepages::AnsiToUtf8(package), ignored);
    WriteTextLine(State.InstallFolder + std::string(State.ProductFolderName) +
                      std::string(State.MarkerFileName),
                  "");
    FetchInvoice();
    if (Closing())
        return;
    CreateShortcut(State.InstallFolder + std::string(State.ExecutableFileName), "",
                   State.InstallFolder, GetSpecialFolder(CSIDL_DESKTOP, false),
                   State.ShortcutFileName);
    ShowFinishedScreen();
}

// Returns false when the window was closed while the items were extracted.
// Errors of the archive component leave the run with the archive still open.
bool TForm1::ExtractPackage(const std::string& package) {
    Archiver.Options.OverwriteMode = omAlways;
    QCoreApplication::processEvents();
    if (Closing())
        return false;
    Archiver.FileName = codepages::AnsiToWide(package);
    Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    Archiver.BaseDir = codepages::AnsiToWide(State.InstallFolder);
    Archiver.FileMasks.Add(u"*.*");
    Archiver.ExclusionMasks.Add(u"*.dll");
    ProgressBar1->setRange(0, 100); // the extraction is shown in percent
    Archiver.ExtractFiles();
    Archiver.CloseArchive();
    return !Closing();
}

void TForm1::ArchiverOverallProgress(TZFBaseArchiver&, double Progress, TZFProcessOperation,
                                     TZFProgressPhase, bool& Cancel) {
    ProgressBar1->setValue(static_cast<int>(Progress));
    QCoreApplication::processEvents();
    // Closing the window ends the extraction and with it the program.
    if (Closing())
        Cancel = true;
}
