#include "app/deploy/DeploymentRun.h"

#include "app/deploy/CredentialsFile.h"
#include "archive/ZFException.h"
#include "platform/CodePages.h"
#include "platform/FileSystem.h"
#include "platform/MoveIntoPlace.h"
#include "platform/Sha256.h"
#include "service/InvoiceRequest.h"

#include <algorithm>
#include <thread>

namespace {

std::string Utf8(std::u16string_view path) {
    return codepages::WideToUtf8(path);
}

std::string SchoolYearLabel() {
    const int end = TInstallState::SchoolYearEnd;
    return std::to_string(end - 1) + "_" + std::to_string(end);
}

std::u16string InvoiceName() {
    return codepages::AnsiToWide(InvoiceFileName(TInstallState::SchoolYearEnd));
}

// A name's extra ending while it is written: readers of the folder look only
// for the final names.
constexpr std::u16string_view Unfinished = u".part";

// The pieces of a package that an installation checks at once, and how many
// threads check them: every core, since the installation waits for the check
// and SHA-256 is bound by the processor, not by reading a file in the cache.
constexpr std::int64_t PieceSize = 4 << 20;
unsigned CheckThreads() {
    return std::max(std::thread::hardware_concurrency(), 1u);
}

// The package's digest of the kind its note holds: each piece's SHA-256, on
// several threads; a note without pieces has the whole file's, which one
// thread reads. Throws std::system_error when it cannot be read.
platform::TFileDigest DigestAsNoted(const TPackageNote& note, const std::u16string& package) {
    return note.Pieces.empty()
               ? platform::DigestOfFile(package)
               : platform::PieceDigestsOfFile(package, note.PieceSize, CheckThreads());
}

bool Matches(const TPackageNote& note, const platform::TFileDigest& digest) {
    return digest.Size == note.Size &&
           (note.Pieces.empty() ? digest.Sha256 == note.Sha256 : digest.Pieces == note.Pieces);
}

} // namespace

TDeploymentRun::TDeploymentRun(const TDeployOptions& options, TInstallationFlow& flow,
                               TDeployLog& log, const TDeploySetup& setup)
    : options_(options), log_(log), setup_(setup), flow_(flow) {
    flow_.HTTP.MaxReceiveRate = options.LimitRate;
}

TExitCode TDeploymentRun::Run() {
    return options_.DownloadTo.empty() ? Install() : DownloadTo();
}

TExitCode TDeploymentRun::Ended(TFlowOutcome outcome) {
    log_.Line("Outcome " + std::string(NameOf(outcome)));
    return ExitCodeOf(outcome);
}

TExitCode TDeploymentRun::SignIn() {
    if (options_.Credentials.empty()) {
        log_.Shown("Usage: an unattended run signs in at the service, and so needs "
                   "--credentials=FILE (a password is never taken from the command line)");
        return TExitCode::Usage;
    }
    TSignInInputs inputs;
    try {
        inputs = ReadCredentialsFile(options_.Credentials);
    } catch (const ECredentialsFile& error) {
        log_.Shown(std::string("Usage: ") + error.what());
        return TExitCode::Usage;
    }
    const TFlowOutcome signedIn = flow_.SignIn(inputs);
    if (signedIn != TFlowOutcome::Done) {
        return Ended(signedIn);
    }
    log_.Line("Signed in as " + codepages::AnsiToUtf8(flow_.State.Customer.Identifier) + " (" +
              codepages::AnsiToUtf8(flow_.State.Customer.CustomerName) + ")");
    if (!DownloadAllowed(flow_.State.Customer)) {
        log_.Shown("The service's reply allows no download for this school");
        return TExitCode::SignInRefused;
    }
    return TExitCode::Installed;
}

// ---- --download-to ---------------------------------------------------------

TExitCode TDeploymentRun::DownloadTo() {
    const std::u16string folder = platform::FullPathName(options_.DownloadTo);
    log_.Line("Download into " + Utf8(folder));
    if (!platform::IsExistingFolder(folder) && !platform::CreateFolders(folder)) {
        log_.Shown("Error: the folder " + Utf8(folder) + " cannot be made");
        return TExitCode::CannotWrite;
    }
    const platform::TFolderLock lock = flow_.HoldFolder(folder);
    if (lock.State() == platform::TFolderLock::TState::HeldElsewhere) {
        return Ended(TFlowOutcome::Refused);
    }
    if (const TExitCode signedIn = SignIn(); signedIn != TExitCode::Installed) {
        return signedIn;
    }

    const std::u16string package = FileInFolder(folder, TInstallState::PackageFileName);
    const std::u16string part = package + std::u16string(Unfinished);
    std::optional<TPackageNote> note = ReadPackageNote(folder);
    // The copy at hand counts only when it is the one its note describes:
    // a damaged or replaced one is downloaded again, unconditionally.
    TConditionalDownload conditional;
    bool haveCurrentCopy = false;
    if (note) {
        try {
            haveCurrentCopy = Matches(*note, DigestAsNoted(*note, package));
        } catch (const std::system_error&) {
        }
        if (haveCurrentCopy) {
            conditional.IfChanged = {note->ETag, note->LastModified};
            log_.Line("The folder holds the package of its note: asking whether it is current");
        } else {
            log_.Line("The folder's package does not match its note: downloading it anew");
        }
    }
    const TFlowOutcome downloaded = flow_.DownloadPackage(part, &conditional);
    TPackageNote next = haveCurrentCopy ? *note : TPackageNote{};
    if (downloaded == TFlowOutcome::Unchanged) {
        log_.Line("The package is current: nothing downloaded");
    } else if (downloaded != TFlowOutcome::Done) {
        return Ended(downloaded);
    } else {
        // Complete (the download has its announced length); checked before
        // any installation may see it.
        platform::TFileDigest digest;
        try {
            digest = platform::DigestOfFile(part, PieceSize);
        } catch (const std::system_error& error) {
            log_.Shown(std::string("Error: the package cannot be read: ") + error.what());
            return TExitCode::CannotWrite;
        }
        if (!OpensAsArchive(part)) {
            log_.Shown("Error: the downloaded package is no archive the installation can read");
            platform::RemoveFile(part);
            return TExitCode::PackageDamaged;
        }
        if (const std::error_code error = platform::MoveIntoPlace(part, package)) {
            log_.Shown("Error: the package cannot be put in place: " + error.message());
            return TExitCode::CannotWrite;
        }
        next.Package = Utf8(TInstallState::PackageFileName);
        next.Size = digest.Size;
        next.Sha256 = digest.Sha256;
        next.PieceSize = PieceSize;
        next.Pieces = digest.Pieces;
        next.ETag = conditional.ETag;
        next.LastModified = conditional.LastModified;
        log_.Line("Package " + std::to_string(digest.Size) + " bytes, SHA-256 " + digest.Sha256);
    }
    const std::string identifier = codepages::AnsiToUtf8(flow_.State.Customer.Identifier);
    next.SchoolYear = SchoolYearLabel();
    next.Identifier = identifier;
    next.Customer = codepages::AnsiToUtf8(flow_.State.Customer.CustomerName);

    // One invoice per school year: never asked for again once this folder
    // has it (or had it: its note says so).
    const std::u16string invoice = FileInFolder(folder, InvoiceName());
    const bool invoiceFetched = platform::FileSize(invoice).value_or(0) > 0 ||
                                (note && note->SchoolYear == next.SchoolYear &&
                                 note->Identifier == identifier && !note->Invoice.empty());
    TExitCode code = TExitCode::Installed;
    if (invoiceFetched) {
        next.Invoice = note && !note->Invoice.empty() ? note->Invoice : Utf8(InvoiceName());
        log_.Line("The invoice of " + next.SchoolYear + " was fetched before: not asked again");
    } else {
        const std::u16string invoicePart = invoice + std::u16string(Unfinished);
        const TFlowOutcome fetched = flow_.FetchInvoice(invoicePart);
        if (fetched == TFlowOutcome::Done) {
            if (const std::error_code error = platform::MoveIntoPlace(invoicePart, invoice)) {
                log_.Shown("Error: the invoice cannot be put in place: " + error.message());
                return TExitCode::CannotWrite;
            }
            next.Invoice = Utf8(InvoiceName());
        } else {
            platform::RemoveFile(invoicePart);
            if (fetched != TFlowOutcome::Network) {
                return Ended(fetched);
            }
            // The package stays published; the next run asks for the invoice.
            code = TExitCode::Network;
        }
    }
    try {
        WritePackageNote(folder, next);
    } catch (const std::system_error& error) {
        log_.Shown(std::string("Error: ") + error.what());
        return TExitCode::CannotWrite;
    }
    log_.Line(std::string("Outcome ") +
              (code == TExitCode::Installed ? "Done" : "Network (the invoice is missing)"));
    return code;
}

bool TDeploymentRun::OpensAsArchive(const std::u16string& package) {
    TZipArchiver& archiver = flow_.Archiver;
    try {
        archiver.FileName = package;
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
        archiver.CloseArchive();
        return true;
    } catch (const EZFException&) {
        archiver.CloseArchive();
        return false;
    }
}

// ---- installations -----------------------------------------------------------

std::optional<TDeploymentRun::TTarget> TDeploymentRun::TargetFolders() {
    const TDeployFolders& folders = setup_.Folders;
    TTarget target;
    if (options_.AllUsers) {
        target.Base = folders.MachineDocuments();
        target.Desktop = folders.MachineDesktop();
        // Linux's folder of menu entries is made by the first program that
        // puts one there.
        if (!target.Desktop.empty() && !platform::IsExistingFolder(target.Desktop)) {
            platform::CreateFolders(target.Desktop);
        }
    } else {
        target.Desktop = folders.User.Desktop();
        if (target.Desktop.empty()) {
            target.Desktop = folders.User.Home();
        }
        if (!options_.Dir.empty()) {
            target.Base = platform::FullPathName(options_.Dir);
            if (!platform::IsExistingFolder(target.Base) && !platform::CreateFolders(target.Base)) {
                log_.Shown("Error: the folder " + Utf8(target.Base) + " cannot be made");
                return std::nullopt;
            }
        } else {
            target.Base = FormDocumentsFolder(folders.User.Documents(), folders.User.Home());
        }
    }
    if (target.Base.empty()) {
        log_.Shown("Error: this machine has no folder for an installation for every user");
        return std::nullopt;
    }
    return target;
}

TExitCode TDeploymentRun::CheckShared(const TPackageNote& note, const std::u16string& package) {
    platform::TFileDigest digest;
    try {
        digest = DigestAsNoted(note, package);
    } catch (const std::system_error& error) {
        log_.Shown(std::string("Error: the package cannot be read: ") + error.what());
        return TExitCode::PackageDamaged;
    }
    if (!Matches(note, digest)) {
        log_.Shown("Error: the package does not match its note (" + std::to_string(digest.Size) +
                   " bytes; the note says " + std::to_string(note.Size) + " bytes, SHA-256 " +
                   note.Sha256 +
                   "): it is damaged or not the one downloaded, and is not installed");
        return TExitCode::PackageDamaged;
    }
    log_.Line("The package matches its note: " + std::to_string(digest.Size) + " bytes, SHA-256 " +
              note.Sha256 +
              (note.Pieces.empty()
                   ? std::string()
                   : " (" + std::to_string(note.Pieces.size()) + " pieces checked)"));
    return TExitCode::Installed;
}

TExitCode TDeploymentRun::Install() {
    if (setup_.RunsAsSystem() && !options_.AllUsers && options_.Dir.empty()) {
        log_.Shown("Refused: this run is LocalSystem's, whose Documents folder is "
                   "config\\systemprofile and whose desktop is no one's; give /ALLUSERS or /DIR");
        return TExitCode::Refused;
    }
    // What the run installs is settled before any folder is made.
    TInstallRequest request{.Package = {}, .DesktopFolder = {}, .EveryItem = true};
    const bool fromFolder = !options_.From.empty();
    if (fromFolder) {
        // The share is only read: no lock, no part, no note of ours there.
        const std::u16string from = platform::FullPathName(options_.From);
        log_.Line("Install from " + Utf8(from));
        const std::optional<TPackageNote> note = ReadPackageNote(from);
        if (!note) {
            log_.Shown("Error: " + Utf8(from) +
                       " holds no package note: fill it with --download-to first");
            return TExitCode::PackageDamaged;
        }
        request.Package = FileInFolder(from, codepages::Utf8ToWide(note->Package));
        if (const TExitCode checked = CheckShared(*note, request.Package);
            checked != TExitCode::Installed) {
            return checked;
        }
        request.DeletePackage = false;
        request.FetchInvoice = false;
        request.PauseFirst = false;
        if (!note->Invoice.empty()) {
            request.InvoiceCopy = FileInFolder(from, codepages::Utf8ToWide(note->Invoice));
        } else {
            log_.Line("The folder holds no invoice: none is copied");
        }
    } else if (const TExitCode signedIn = SignIn(); signedIn != TExitCode::Installed) {
        return signedIn;
    }

    const std::optional<TTarget> target = TargetFolders();
    if (!target) {
        return TExitCode::CannotWrite;
    }
    request.DesktopFolder = target->Desktop;
    flow_.UseBaseFolder(target->Base);
    log_.Line("Install into " + Utf8(flow_.State.InstallFolder) + ", shortcut in " +
              Utf8(target->Desktop));
    const platform::TFolderLock lock = flow_.HoldFolder(flow_.State.InstallFolder);
    if (lock.State() == platform::TFolderLock::TState::HeldElsewhere) {
        return Ended(TFlowOutcome::Refused);
    }
    if (!fromFolder) {
        const TFlowOutcome downloaded = flow_.DownloadPackage(flow_.PackagePath());
        if (downloaded != TFlowOutcome::Done) {
            return Ended(downloaded);
        }
        request.Package = flow_.PackagePath();
    }
    const TFlowOutcome installed = flow_.Install(request);
    if (installed == TFlowOutcome::Done) {
        log_.Line("Installed: " + Utf8(MarkerFilePath(flow_.State)));
    }
    return Ended(installed);
}
