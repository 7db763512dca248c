// The second half of "Bajar Ficheros"'s run: the downloaded package checked,
// extracted and deleted, the marker written, the invoice fetched, the desktop
// shortcut made and the finished screen shown.
#include "app/InstallationFlow.h"
#include "app/InstallationTexts.h"
#include "platform/DesktopShortcut.h"
#include "platform/FileSystem.h"
#include "platform/Sleep.h"
#include "platform/TextLineFile.h"
#include "service/FileDownload.h"

namespace {

// The package counts as downloaded when a file of that name holds something;
// a folder of that name holds nothing a directory search would size.
bool PackageLooksDownloaded(const std::u16string& path) {
    return platform::FileSize(path).value_or(0) > 0;
}

} // namespace

void TInstallationFlow::ButBajarZipClick() {
    if (DownloadPackage() && !Closing()) {
        RunInstallation();
    }
}

void TInstallationFlow::RunInstallation() {
    const std::u16string package = InstallFolderFile(State, State.PackageFileName);
    // One second's pause before the package is looked at; events wait meanwhile.
    platform::SleepMilliseconds(1000);
    if (!PackageLooksDownloaded(package)) {
        view_.ShowMessage(texts::PackageProblem);
        return;
    }
    if (!ExtractPackage(package)) {
        return;
    }
    RemovePackage(package);
    if (!WriteMarker()) {
        return;
    }
    FetchInvoice();
    if (Closing()) {
        return;
    }
    MakeShortcut();
    ShowFinishedScreen();
}

// Returns false when the run is not to go on: the window was closed while the
// items were extracted, or the disk filled up. Errors of the archive component
// leave the run with the archive still open.
bool TInstallationFlow::ExtractPackage(const std::u16string& package) {
    Archiver.Options.OverwriteMode = omAlways;
    view_.ProcessMessages();
    if (Closing()) {
        return false;
    }
    Archiver.FileName = package;
    Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    Archiver.BaseDir = State.InstallFolder;
    Archiver.FileMasks.Add(u"*.*");
    Archiver.ExclusionMasks.Add(u"*.dll");
    view_.SetBarRange(0, 100); // the extraction is shown in percent
    diskFull_ = false;
    // Inflating a large item takes far longer than the window may wait.
    worker_.Run([this] { Archiver.ExtractFiles(); });
    Archiver.CloseArchive();
    if (Closing()) {
        return false;
    }
    // Items are missing: an installation cut short is not reported as finished.
    if (diskFull_) {
        view_.ShowMessage(texts::DiskFull);
    }
    return !diskFull_;
}

// Freeing the blocks of a large file takes the file system a while. A used
// package leaves no resume note behind either.
void TInstallationFlow::RemovePackage(const std::u16string& package) {
    worker_.Run([&package] {
        // A package that cannot be deleted is left behind.
        platform::RemoveFile(package);
        platform::RemoveFile(ResumeNotePath(package));
    });
}

// Any other failure of the marker is left alone: the run goes on without it.
bool TInstallationFlow::WriteMarker() {
    const TWriteLineOutcome outcome = WriteTextLine(MarkerFilePath(State), "");
    if (outcome == TWriteLineOutcome::DiskFull) {
        view_.ShowMessage(texts::DiskFull);
    }
    return outcome != TWriteLineOutcome::DiskFull;
}

// Without any folder to put it in, no shortcut is made: a link beside the
// root folder would be no one's desktop.
void TInstallationFlow::MakeShortcut() {
    const std::u16string desktop = DesktopFolder();
    if (desktop.empty()) {
        return;
    }
    CreateShortcut(InstallFolderFile(State, State.ExecutableFileName), "", State.InstallFolder,
                   desktop, State.ShortcutFileName);
}

// Runs on the extraction's worker: the bar moves on the window's thread, in
// the events' order, while the extraction goes on; the window's events are
// served there meanwhile.
void TInstallationFlow::ArchiverOverallProgress(TZFBaseArchiver&, double Progress,
                                                TZFProcessOperation, TZFProgressPhase,
                                                bool& Cancel) {
    const int position = static_cast<int>(Progress);
    worker_.Post([this, position] { view_.SetBarPosition(position); });
    // Closing the window ends the extraction and with it the program.
    if (Closing()) {
        Cancel = true;
    }
}
