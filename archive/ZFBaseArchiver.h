#pragma once

// TZFBaseArchiver: the archive component. It holds the settings, the open
// archive (file stream and directory) and the operations OpenArchive,
// ExtractFiles and CloseArchive, and raises every event through a virtual
// Fire... dispatcher that also supplies the behaviour when no handler is set.

#include "archive/Component.h"
#include "archive/Streams.h"
#include "archive/TntStrings.h"
#include "archive/ZFArchiveItem.h"
#include "archive/ZFEvents.h"
#include "archive/ZFFileStream.h"
#include "archive/ZFOptions.h"
#include "archive/ZFTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class EZFException;
class TDecodeWorkspace;
class TZFDirManager;
struct TDirEntry;
struct TOutputPath;
struct TOutputSpot;
struct TRunState;
namespace platform {
class TOutputFolder;
struct TNewFileAttributes;
} // namespace platform

// The record signatures the directory reader looks for. TZipArchiver selects
// the standard ZIP ones; the base class starts with none.
struct TZFSignatures {
    std::uint32_t LocalHeader = 0;
    std::uint32_t CentralHeader = 0;
    std::uint32_t EndRecord = 0;
    std::uint32_t DataDescriptor = 0;
    std::uint32_t Zip64Locator = 0;
    std::uint32_t Zip64EndRecord = 0;
};

class TZFBaseArchiver : public TComponent {
public:
    // The open mode of the program: read access, others may read and write.
    static constexpr std::uint16_t ModeReadShareDenyNone =
        TZFFileStream::fmOpenRead | TZFFileStream::fmShareDenyNone;
    // The mode chosen for an archive that may be written: others may only read.
    static constexpr std::uint16_t ModeReadWriteShareDenyWrite =
        TZFFileStream::fmOpenReadWrite | TZFFileStream::fmShareDenyWrite;
    // The open mode that asks for a new archive (writing; not supported here).
    static constexpr std::uint16_t ModeCreateNew = 0xFFFF;

    TZFBaseArchiver();
    ~TZFBaseArchiver() override;

    // ---- Published settings (plain ones are fields; ones with behaviour have
    // a getter and a setter) ----
    bool ExtractCorruptedFiles = false;

    TZFCompressionLevel CompressionLevel() const { return compressionLevelValue_; }
    // Sets CompressionMode to 0, 1, 6 or 9 and re-applies the method.
    void SetCompressionLevel(TZFCompressionLevel level);
    std::uint8_t CompressionMode() const { return compressionModeValue_; }
    // Above 9: native error 5. Sets CompressionLevel to match.
    void SetCompressionMode(std::uint8_t mode);

    // Always "3.02 "; writes are ignored.
    std::u16string CurrentVersion() const;
    void SetCurrentVersion(std::u16string_view) {}

    TAnsiString Password;
    std::u16string FileName;
    std::u16string BaseDir;
    std::u16string TempDir;

    TZFSpanningMode SpanningMode() const { return spanningModeValue_; }
    // Refused with a plain exception while an archive is open.
    void SetSpanningMode(TZFSpanningMode mode);

    TZFSpanningOptions SpanningOptions;
    std::u16string SFXStub;
    TZFOptions Options;
    TTntStrings FileMasks;
    TTntStrings ExclusionMasks;
    TTntStrings NoCompressionMasks;

    bool InMemory() const { return inMemoryValue_; }
    // Changing it while an archive is open closes the archive and reopens it
    // from its file when the new form is a file (native error 29 when the
    // file name is blank).
    void SetInMemory(bool inMemory);

    // Writing only; Zip64 records are read whatever its value.
    TZip64Mode Zip64Mode = zmAuto;

    // ---- Events (unassigned when empty) ----
    TZFFileProgressEvent OnFileProgress;
    TZFProgressEvent OnOverallProgress;
    TZFCopyTempFileProgressEvent OnCopyTempFileProgress;
    TZFConfirmOverwriteEvent OnConfirmOverwrite;
    TZFConfirmProcessFileEvent OnConfirmProcessFile;
    TNotifyEvent AfterOpen;
    TZFOnPasswordEvent OnPassword;
    TZFProcessFileFailureEvent OnProcessFileFailure;
    TZFOnRequestBlankVolumeEvent OnRequestBlankVolume;
    TZFOnRequestFirstVolumeEvent OnRequestFirstVolume;
    TZFOnRequestLastVolumeEvent OnRequestLastVolume;
    TZFOnRequestMiddleVolumeEvent OnRequestMiddleVolume;
    TZFOnDiskFullEvent OnDiskFull;
    TZFOnStoreFileEvent OnStoreFile;
    TZFOnExtractFileEvent OnExtractFile;

    // The user's answers for the default event behaviour (not owned; may be
    // null, in which case every question counts as a closed box).
    void SetPrompts(IZFPrompts* prompts) { promptsValue_ = prompts; }
    IZFPrompts* Prompts() const { return promptsValue_; }

    // ---- Operations ----
    // Opens FileName and reads its directory. Checks: blank name part (10),
    // missing file (12), in-memory form (28).
    void OpenArchive(std::uint16_t mode);
    // Opens the archive that stream holds (no file involved, so no name or
    // existence checks) and reads its directory; the component owns the stream
    // until CloseArchive. Memory buffers are opened this way.
    void OpenArchiveStream(std::unique_ptr<TStream> stream);
    // Chooses the mode itself: 34 when the file can be opened for reading and
    // writing, else 64; 0xFFFF (a new archive) when it does not exist. A blank
    // name part is native error 9 here.
    void OpenArchive();
    // Never raises; safe when nothing is open. Asked for during a run (from
    // one of its handlers), the archive counts as closed at once and the run
    // ends as a cancelled one does; the stream and directory that the run
    // reads are released when it returns.
    void CloseArchive();
    // Extracts the selected items below BaseDir. Checks: an open archive (13),
    // no update transaction pending (26).
    void ExtractFiles();

    // ---- Item search by the mask lists ----
    bool FindFirstByMasks(TZFArchiveItem& item);
    bool FindNextByMasks(TZFArchiveItem& item);
    bool FindItem(TZFArchiveItem& item);
    bool ItemMatchesMasks(int index, const TInternalSearchRec& search) const;

    // ---- One item's data and output ----
    // Decodes and verifies item index into destination: native error 8 when it
    // fails (unless cancelled, skipped or ExtractCorruptedFiles), 16 for an
    // index outside the directory.
    void ExtractItemToStream(int index, TStream& destination);
    // The archive stands at the item's local header; true when verified.
    bool DecodeItemData(TStream& archive, TStream& destination, const TDirEntry& item,
                        TDecodeWorkspace& workspace);
    // Writes item index below folder: its folders (20), the overwrite decision,
    // the output file (19), its time and attributes.
    void ExtractItemToFile(int index, const std::u16string& name, const std::u16string& folder);
    // Output that did not reach the disk (a short write, a failed close):
    // raises the disk-full event; true when it answered cancel, which also
    // sets CancelRequested.
    bool CancelForFullDisk();

    // ---- Event dispatchers: the only way the component raises its events ----
    virtual void FireOverallProgress(TZFProcessOperation operation, TZFProgressPhase phase,
                                     double progress, bool& cancel);
    virtual void FireFileProgress(const std::u16string& fileName, TZFProcessOperation operation,
                                  double progress, TZFProgressPhase phase, bool& cancel);
    virtual void FireCopyTempFileProgress(double progress, TZFProgressPhase phase, bool& cancel);
    virtual void FireConfirmOverwrite(const std::u16string& sourceFileName,
                                      std::u16string& destFileName, bool& confirm);
    virtual void FireConfirmProcessFile(const std::u16string& fileName,
                                        TZFProcessOperation operation, bool& confirm);
    virtual void FirePassword(const std::u16string& fileName, TAnsiString& newPassword,
                              bool& skipFile);
    virtual void FireProcessFileFailure(const std::u16string& fileName,
                                        TZFProcessOperation operation, int nativeError,
                                        int errorCode, const std::u16string& errorMessage,
                                        TZFAction& action);
    virtual void FireRequestBlankVolume(int volumeNumber, std::u16string& volumeFileName,
                                        bool& cancel);
    virtual void FireRequestFirstVolume(std::u16string& volumeFileName, bool& cancel);
    virtual void FireRequestLastVolume(std::u16string& volumeFileName, bool& cancel);
    virtual void FireRequestMiddleVolume(int volumeNumber, std::u16string& volumeFileName,
                                         bool& cancel);
    virtual void FireDiskFull(int volumeNumber, const std::u16string& volumeFileName, bool& cancel);
    virtual void FireReservedEvent() {}
    virtual void FireStoreFile(std::u16string& fileName, std::uint32_t& fileAttr,
                               std::string& comment, const std::u16string& originalFileName);
    // Replaces every "/" in fileName by "\" before a handler sees it.
    virtual void FireExtractFile(std::u16string& fileName, std::uint32_t& fileAttr,
                                 const std::string& comment);
    virtual void FireAfterOpen();

    // ---- The open archive's state, used by the directory reader ----
    bool ArchiveOpen = false;
    std::uint16_t OpenMode = 0;
    int UpdateDepth = 0;          // BeginUpdate transactions not ended; always 0 here
    bool RecoverDirectory = true; // rebuild an unreadable directory from local headers
    TZFSignatures Signatures;

    // ---- What the extraction run shows of itself (it alone changes them) ----
    // Taken at the first run that needs it, when BaseDir is empty.
    const std::u16string& WorkingFolder() const;
    // Items finished / selected in the current (or last) run.
    int ProcessedCount() const;
    int SelectedCount() const;
    // Items of the last run that failed their checks and were kept because
    // ExtractCorruptedFiles is on: the run itself reports nothing for them.
    int KeptCorruptedCount() const;
    // The Cancel flag handed to every progress event; true ends the run.
    bool CancelRequested() const;
    // The current item is to be dropped (its password request was cancelled).
    bool SkipCurrentItem() const;
    // Compressed bytes of the current item consumed so far / to consume.
    std::int64_t ItemBytesDone() const;
    std::int64_t ItemBytesTotal() const;

    // The open archive's directory and stream; null while closed (a failed
    // open may leave them until the next open or close).
    TZFDirManager* DirManager() const { return dirManagerValue_.get(); }
    TStream* ArchiveStream() const { return archiveStreamValue_.get(); }

    // The compression method used when writing, once one has been chosen.
    std::optional<std::uint16_t> CompressionMethod() const { return compressionMethodValue_; }

protected:
    virtual void ApplyCompressionMethod() {}

    // Marks the items that the masks select.
    virtual void MarkSelectedItems();
    // The run over the marked items (extraction for poExtract).
    virtual void RunOperation(TZFProcessOperation operation);

    void SetSpanningModeValue(TZFSpanningMode mode) { spanningModeValue_ = mode; }

    std::optional<std::uint16_t> compressionMethodValue_;

private:
    // ---- The run's own steps (archive/ExtractionRun.cpp, ItemOutput.cpp) ----
    // BaseDir, or the working folder when it is empty, ending in "/".
    std::u16string DestinationFolder();
    TZFAction RunOverItems(TZFProcessOperation operation);
    TZFAction AttemptItem(int index, TZFProcessOperation operation);
    // The folders of an item's output path, made and reached without
    // following a link (native error 20 or 19 when they cannot be); null
    // when the destination itself is missing and folders are not made.
    std::shared_ptr<const platform::TOutputFolder> ReachFolders(const std::u16string& folder,
                                                                const TOutputPath& parts,
                                                                const std::u16string& target);
    // The long way to the output file: something is at spot already, or the
    // file could not be made new there. attributes: what the file is made
    // with (none when they are not set).
    void WriteOverExisting(int index, const std::u16string& name, TOutputSpot spot,
                           std::u16string target,
                           const std::optional<platform::TNewFileAttributes>& attributes);
    // Waits for the close of a file that this run wrote at spot's name.
    void WaitForClose(const TOutputSpot& spot);
    // existing: the attributes of the file already at target.
    bool MayReplace(const TDirEntry& item, const std::u16string& name, std::u16string& target,
                    std::uint32_t existing);
    // replacing: a file is already at spot and goes first. target is its path.
    void WriteOutputFile(int index, const TOutputSpot& spot, const std::u16string& target,
                         const std::optional<platform::TNewFileAttributes>& attributes,
                         bool replacing);
    // Decodes item index into output, made at spot (whose path is target),
    // and finishes the file: its time, and its close, handed to the run's
    // closers when there are any. readOnly: it was made read-only.
    void WriteOutput(int index, const TOutputSpot& spot, const std::u16string& target,
                     bool readOnly, std::unique_ptr<TZFFileStream> output);
    // The items whose file failed to close since the last look (with all,
    // after every close has ended): each no longer counts as processed, and
    // is reported as a failed close is, the disk-full event first and then,
    // unless it cancelled, the failure event (native error 19), whose Retry
    // writes the item again. After an Abort or once the run has stopped,
    // they are only removed. Returns the last answer, action when none.
    TZFAction ReportFailedCloses(TZFProcessOperation operation, bool all, TZFAction action);
    // Fires the failure event for an item's exception; returns its answer.
    TZFAction ReportFailure(const std::u16string& name, TZFProcessOperation operation,
                            const EZFException& error);

    // Counts the runs (and items decoded on their own) under way, so that a
    // close asked for meanwhile waits for the last of them.
    class TRunScope {
    public:
        explicit TRunScope(TZFBaseArchiver& archiver);
        ~TRunScope();
        TRunScope(const TRunScope&) = delete;
        TRunScope& operator=(const TRunScope&) = delete;

    private:
        TZFBaseArchiver& archiver_;
    };
    // Opening replaces the stream and directory that a run under way reads:
    // native error 37 then.
    void RefuseDuringRun() const;

    void CheckOpenPreconditions(std::uint16_t mode) const;
    void ReadDirectoryOf(std::unique_ptr<TStream> stream, bool customStream);
    void ReleaseArchive();

    TZFCompressionLevel compressionLevelValue_ = clFastest;
    std::uint8_t compressionModeValue_ = 1;
    TZFSpanningMode spanningModeValue_ = smNone;
    bool inMemoryValue_ = false;
    IZFPrompts* promptsValue_ = nullptr;
    std::unique_ptr<TStream> archiveStreamValue_;
    std::unique_ptr<TZFDirManager> dirManagerValue_;
    // The extraction's working state (archive/RunState.h); never null.
    std::unique_ptr<TRunState> run_;
};

// The text after the last "/", "\" or ":" of a file name.
std::u16string_view ZFNamePart(std::u16string_view fileName);
