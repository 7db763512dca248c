// Opening and closing the component's archive, and the checks of the
// extraction entry point.

#include "archive/RunState.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZFFileStream.h"
#include "platform/FileSystem.h"

#include <stdexcept>

using platform::CanOpenReadWrite;
using platform::IsExistingFile;

void TZFBaseArchiver::CheckOpenPreconditions(std::uint16_t mode) const {
    if (!InMemory() && ZFNamePart(FileName).empty()) {
        throw EZFException(nativeerror::BlankFileName, this);
    }
    // Multi-part archives are not read, so a removable drive does not excuse
    // a missing file either: only spanning does.
    if (mode != ModeCreateNew && SpanningMode() != smSpanning && !IsExistingFile(FileName)) {
        throw EZFException(nativeerror::FileNotFound, this, {FileName});
    }
    if (mode != ModeCreateNew && InMemory()) {
        throw EZFException(nativeerror::InMemoryOnlyCreated, this);
    }
}

void TZFBaseArchiver::ReadDirectoryOf(std::unique_ptr<TStream> stream, bool customStream) {
    archiveStreamValue_ = std::move(stream);
    dirManagerValue_ =
        std::make_unique<TZFDirManager>(*archiveStreamValue_, *this, false, customStream);
    if (!dirManagerValue_->ProbeEndRecord()) {
        ReleaseArchive();
        throw EZFException(nativeerror::ArchiveDamaged, this);
    }
    // Multi-part archives are not supported: an end record that names another
    // disk is read as a single file, without prefix detection.
    spanningModeValue_ = smNone;
    dirManagerValue_->ReadDirectory();
}

void TZFBaseArchiver::RefuseDuringRun() const {
    if (run_->Depth > 0) {
        throw EZFException(nativeerror::ArchiveOpenDuringRun, this);
    }
}

void TZFBaseArchiver::OpenArchive(std::uint16_t mode) {
    RefuseDuringRun();
    CheckOpenPreconditions(mode);
    CloseArchive();
    OpenMode = mode;
    spanningModeValue_ = smNone;
    if (mode == ModeCreateNew) {
        throw std::runtime_error("Creating archives is not supported");
    }
    ReadDirectoryOf(std::make_unique<TZFFileStream>(FileName, mode), false);
    ArchiveOpen = true;
    FireAfterOpen();
}

void TZFBaseArchiver::OpenArchiveStream(std::unique_ptr<TStream> stream) {
    RefuseDuringRun();
    CloseArchive();
    OpenMode = ModeReadShareDenyNone;
    spanningModeValue_ = smNone;
    ReadDirectoryOf(std::move(stream), true);
    ArchiveOpen = true;
    FireAfterOpen();
}

void TZFBaseArchiver::OpenArchive() {
    // The same check as with a mode, under the number of this form.
    if (!InMemory() && ZFNamePart(FileName).empty()) {
        throw EZFException(nativeerror::BlankFileNameOnOpen, this);
    }
    std::uint16_t mode = ModeCreateNew;
    if (!InMemory() && IsExistingFile(FileName)) {
        mode = CanOpenReadWrite(FileName) ? ModeReadWriteShareDenyWrite : ModeReadShareDenyNone;
    }
    OpenArchive(mode);
}

void TZFBaseArchiver::ReleaseArchive() {
    run_->Release();
    dirManagerValue_.reset();
    archiveStreamValue_.reset();
}

void TZFBaseArchiver::CloseArchive() {
    // An archive that is only read has no pending changes and is never empty
    // once open, so nothing is written back.
    ArchiveOpen = false;
    if (run_->Depth > 0) {
        // The run under way still reads the stream and the directory; it
        // ends at its next step, and the last run to return releases them.
        run_->CloseAsked = true;
        run_->CancelRequested = true;
        return;
    }
    ReleaseArchive();
}

TZFBaseArchiver::TRunScope::TRunScope(TZFBaseArchiver& archiver) : archiver_(archiver) {
    ++archiver_.run_->Depth;
}

TZFBaseArchiver::TRunScope::~TRunScope() {
    TRunState& run = *archiver_.run_;
    if (--run.Depth == 0 && run.CloseAsked) {
        run.CloseAsked = false;
        archiver_.ReleaseArchive();
    }
}

void TZFBaseArchiver::ExtractFiles() {
    if (!ArchiveOpen) {
        throw EZFException(nativeerror::ArchiveNotOpen, this);
    }
    if (UpdateDepth != 0) {
        throw EZFException(nativeerror::UpdateNotEnded, this);
    }
    MarkSelectedItems();
    RunOperation(poExtract);
}
