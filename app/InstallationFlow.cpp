/*
 * Sets up the installation flow and holds what its steps share: the folders, the lock for a run,
 * and the turning of exceptions into outcomes. Guarded wraps a step, shows the error's text
 * through the view and returns an outcome, so callers need not catch these errors themselves.
 */
#include "app/InstallationFlow.h"

#include "app/GuardedHandler.h"
#include "archive/StreamIO.h"
#include "archive/ZFException.h"
#include "archive/ZFFileStream.h"
#include "service/FileSink.h"
#include "service/TextTrim.h"

#include <utility>

TInstallationFlow::TInstallationFlow(IFlowView& view, TServiceUrls urls)
    : Urls(std::move(urls)), view_(view) {
    // Runs in the body, once the client, the archiver and the worker exist, since it attaches
    // callbacks to them that capture this.
    BindEvents();
}

void TInstallationFlow::UseBaseFolder(std::u16string_view baseFolder) {
    // No home folder is passed, so an empty baseFolder would give the separator alone as base.
    SetInstallFolders(State, baseFolder, {});
    CreateInstallFolder(State);
}

platform::TFolderLock TInstallationFlow::HoldFolder(std::u16string_view folder) {
    platform::TFolderLock lock(folder);
    if (lock.State() == platform::TFolderLock::TState::HeldElsewhere) {
        view_.ShowMessage(TFlowMessage::AnotherRunning);
    }
    // The lock is returned even when another run holds the folder, so the caller must check its
    // state before writing.
    return lock;
}

std::u16string TInstallationFlow::PackagePath() const {
    return InstallFolderFile(State, TInstallState::PackageFileName);
}

namespace {

// An archive error about the destination is one of writing; any other says
// the package is not what it should be.
TFlowOutcome OutcomeOf(const EZFException& error) {
    // For example, CannotCreateDirectory gives CannotWrite, while any other code blames the
    // package.
    const int native = error.NativeError();
    return native == nativeerror::CannotCreateFile || native == nativeerror::CannotCreateDirectory
               ? TFlowOutcome::CannotWrite
               : TFlowOutcome::PackageDamaged;
}

} // namespace

TFlowOutcome TInstallationFlow::Guarded(const std::function<TFlowOutcome()>& step) {
    const auto failed = [this](const std::exception& error, TFlowOutcome outcome) {
        view_.ShowError(WithFullStop(error.what()));
        return outcome;
    };
    // Clauses are tried in order, so a type derived from EStreamError must stand above it, or a
    // write failure would count as PackageDamaged. Exceptions of other types pass through to the
    // caller.
    try {
        return step();
    } catch (const EZFException& error) {
        return failed(error, OutcomeOf(error));
    } catch (const ECreateFileError& error) {
        return failed(error, TFlowOutcome::CannotWrite);
    } catch (const EWriteFileError& error) {
        return failed(error, TFlowOutcome::CannotWrite);
    } catch (const EFCreateError& error) {
        return failed(error, TFlowOutcome::CannotWrite);
    } catch (const EStreamError& error) {
        return failed(error, TFlowOutcome::PackageDamaged);
    }
}

bool DownloadAllowed(const TCustomerRecord& customer) {
    // Trimming first makes a gate of spaces alone count as closed.
    return !Trim(customer.DownloadGate).empty();
}
