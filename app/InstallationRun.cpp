// The installation run: the package checked, extracted and deleted, the
// marker written, the invoice fetched and the desktop shortcut made.
#include "app/InstallationFlow.h"
#include "platform/CodePages.h"
#include "platform/DesktopShortcut.h"
#include "platform/FileSystem.h"
#include "platform/Sleep.h"
#include "platform/TextLineFile.h"
#include "service/FileDownload.h"
#include "service/FileSink.h"
#include "service/InvoiceRequest.h"

#include <optional>
#include <vector>

namespace {

// The package counts as downloaded when a file of that name holds something;
// a folder of that name holds nothing a directory search would size.
bool PackageLooksDownloaded(const std::u16string& path) {
    return platform::FileSize(path).value_or(0) > 0;
}

// A failed invoice is reported and the run goes on; one whose file cannot be
// made ends the run, as does a cancel.
bool RunGoesOnAfterInvoice(TFlowOutcome outcome) {
    return outcome == TFlowOutcome::Done || outcome == TFlowOutcome::Network;
}

} // namespace

TFlowOutcome TInstallationFlow::Install(const TInstallRequest& request) {
    return Guarded([&] { return RunInstallation(request); });
}

TFlowOutcome TInstallationFlow::RunInstallation(const TInstallRequest& request) {
    view_.StepBegins(TFlowStep::CheckPackage);
    // One second's pause before the package is looked at; events wait meanwhile.
    if (request.PauseFirst) {
        platform::SleepMilliseconds(1000);
    }
    if (!PackageLooksDownloaded(request.Package)) {
        view_.ShowMessage(TFlowMessage::PackageProblem);
        return TFlowOutcome::PackageDamaged;
    }
    if (const TFlowOutcome extracted = ExtractPackage(request); extracted != TFlowOutcome::Done) {
        return extracted;
    }
    if (request.DeletePackage) {
        RemovePackage(request.Package);
    }
    if (const TFlowOutcome marked = WriteMarker(); marked != TFlowOutcome::Done) {
        return marked;
    }
    if (request.FetchInvoice) {
        const TFlowOutcome invoice = FetchInvoice(InstallFolderFile(
            State, codepages::AnsiToWide(InvoiceFileName(TInstallState::SchoolYearEnd))));
        if (!RunGoesOnAfterInvoice(invoice)) {
            return invoice;
        }
    } else if (!request.InvoiceCopy.empty()) {
        CopyInvoice(request.InvoiceCopy);
    }
    if (Cancelled()) {
        return TFlowOutcome::Cancelled;
    }
    MakeShortcut(request.DesktopFolder);
    return TFlowOutcome::Done;
}

// Errors of the archive component leave the run with the archive still open.
TFlowOutcome TInstallationFlow::ExtractPackage(const TInstallRequest& request) {
    Archiver.Options.OverwriteMode = omAlways;
    view_.ProcessMessages();
    if (Cancelled()) {
        return TFlowOutcome::Cancelled;
    }
    Archiver.FileName = request.Package;
    Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    Archiver.BaseDir = State.InstallFolder;
    // One entry each, whatever an earlier run of this flow added.
    Archiver.FileMasks.Clear();
    Archiver.ExclusionMasks.Clear();
    Archiver.FileMasks.Add(u"*.*");
    Archiver.ExclusionMasks.Add(u"*.dll");
    view_.StepBegins(TFlowStep::Extract);
    diskFull_ = false;
    prompts_.ForgetLeftOut();
    // Inflating a large item takes far longer than the view may wait.
    worker_.Run([this] { Archiver.ExtractFiles(); });
    Archiver.CloseArchive();
    if (Cancelled()) {
        return TFlowOutcome::Cancelled;
    }
    // Items are missing: an installation cut short is not reported as finished.
    if (diskFull_) {
        view_.ShowMessage(TFlowMessage::DiskFull);
        return TFlowOutcome::CannotWrite;
    }
    // A package that yields no item installs nothing, whatever its records
    // claim (an end record's count of 2^63 reads as 0): it is not installed.
    if (Archiver.SelectedCount() == 0) {
        view_.ShowMessage(TFlowMessage::PackageProblem);
        return TFlowOutcome::PackageDamaged;
    }
    if (request.EveryItem && prompts_.ItemLeftOut()) {
        return TFlowOutcome::PackageDamaged;
    }
    return TFlowOutcome::Done;
}

// Freeing the blocks of a large file takes the file system a while. A used
// package leaves no resume note behind either.
void TInstallationFlow::RemovePackage(const std::u16string& package) {
    view_.StepBegins(TFlowStep::RemovePackage);
    worker_.Run([&package] {
        // A package that cannot be deleted is left behind.
        platform::RemoveFile(package);
        platform::RemoveFile(ResumeNotePath(package));
    });
}

// Any other failure of the marker is left alone: the run goes on without it.
TFlowOutcome TInstallationFlow::WriteMarker() {
    view_.StepBegins(TFlowStep::WriteMarker);
    if (WriteTextLine(MarkerFilePath(State), "") == TWriteLineOutcome::DiskFull) {
        view_.ShowMessage(TFlowMessage::DiskFull);
        return TFlowOutcome::CannotWrite;
    }
    return TFlowOutcome::Done;
}

// Where FetchInvoice would save it. An invoice that cannot be read is
// reported as a failed one, and the run goes on; one whose file cannot be
// made ends the run.
void TInstallationFlow::CopyInvoice(const std::u16string& invoice) {
    view_.StepBegins(TFlowStep::CopyInvoice);
    const std::u16string target = InstallFolderFile(
        State, codepages::AnsiToWide(InvoiceFileName(TInstallState::SchoolYearEnd)));
    std::optional<platform::TFileHandle> source;
    try {
        source.emplace(invoice, platform::TFileAccess::Read,
                       platform::ShareRead | platform::ShareWrite,
                       platform::TFileCreation::OpenExisting);
    } catch (const std::system_error&) {
        view_.ShowMessage(TFlowMessage::InvoiceFailed);
        return;
    }
    TFileSink copy(target);
    std::vector<char> buffer(THttpClient::MaxPiece);
    for (std::int64_t at = 0;;) {
        std::int64_t got = 0;
        try {
            got = source->ReadAt(buffer.data(), std::ssize(buffer), at);
        } catch (const std::system_error&) {
            view_.ShowMessage(TFlowMessage::InvoiceFailed);
            return;
        }
        if (got <= 0) {
            break;
        }
        copy.Write(std::span<const char>(buffer.data(), static_cast<std::size_t>(got)));
        at += got;
    }
}

// Without any folder to put it in, no shortcut is made: a link beside the
// root folder would be no one's desktop.
void TInstallationFlow::MakeShortcut(const std::u16string& desktopFolder) {
    if (desktopFolder.empty()) {
        return;
    }
    view_.StepBegins(TFlowStep::MakeShortcut);
    CreateShortcut(InstallFolderFile(State, State.ExecutableFileName), ""_ansi, State.InstallFolder,
                   desktopFolder, State.ShortcutFileName);
}
