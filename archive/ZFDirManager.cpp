/*
 * Loads the central directory of an archive stream into Directory. ReadDirectory drives the work:
 * it finds the end record, steps back over the Zip64 records if there are some, and from that
 * point counts back the directory size to reach the first central header. ReadItems and ReadItem
 * then read forward from there, each read relying on where the last one left the stream.
 * EndRecord, IsZip64 and the Zip64 records carry results between the steps, and RebuildDirectory
 * takes over when this route fails.
 */
#include "archive/ZFDirManager.h"

#include "archive/ExtraFields.h"
#include "archive/ItemNames.h"
#include "archive/StreamIO.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFException.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace zipformat;

// Reads nothing from the stream; the items appear only after ReadDirectory. The stream and the
// owner are kept as references, so both must outlive this object.
TZFDirManager::TZFDirManager(TStream& stream, TZFBaseArchiver& owner, bool createNew,
                             bool customStream)
    : ArchiveStream(stream), Owner(owner), CreateNew(createNew), CustomStream(customStream) {
    ResetDirectory();
}

void TZFDirManager::ResetDirectory() {
    Directory.SetCount(0);
    EndRecord = TEndRecord{};
    EndRecord.Signature = EndRecordSignature;
}

std::u16string TZFDirManager::DecodeName(std::span<const std::uint8_t> bytes,
                                         std::uint16_t flags) const {
    return DecodeItemName(bytes, flags, Owner.Options.OEMFileNames);
}

bool TZFDirManager::FindEndRecord(std::uint32_t signature, TEndRecord& record,
                                  std::int64_t& position) {
    GlobalComment.clear();
    record = TEndRecord{};
    position = -1;
    const std::int64_t size = ArchiveStream.Size();
    const std::int64_t window = std::min<std::int64_t>(size, EndRecordSearchWindow);
    std::vector<std::uint8_t> tail(static_cast<size_t>(window));
    ReadBufferAt(ArchiveStream, size - window, tail);
    // Low byte first, as the file stores it: 0x06054B50 is looked for as 50 4B 05 06.
    const std::array<std::uint8_t, 4> sig = {
        static_cast<std::uint8_t>(signature), static_cast<std::uint8_t>(signature >> 8),
        static_cast<std::uint8_t>(signature >> 16), static_cast<std::uint8_t>(signature >> 24)};
    // Backwards, so the candidate nearest the end of the file wins.
    for (std::int64_t k = window - 1; k >= 3; --k) {
        // k marks the last signature byte, so the loop stops at 3 to keep k - 3 inside the buffer.
        const auto* p = tail.data() + k - 3;
        if (p[3] != sig[3] || p[0] != sig[0] || p[1] != sig[1] || p[2] != sig[2]) {
            continue;
        }
        const std::int64_t start = size - window + k - 3;
        // Too few bytes are left for a whole record; decoding one would run past the buffer.
        if (size - start < static_cast<std::int64_t>(EndRecordLen)) {
            continue;
        }
        record = DecodeEndRecord(std::span(tail).subspan(static_cast<size_t>(k - 3), EndRecordLen));
        // Signature bytes may also occur inside a comment or in item data. With a 22-byte record
        // at 90 in a file of 122 bytes, 32 bytes remain, so only a comment length of 10 is
        // accepted.
        if (record.CommentLength != size - start - static_cast<std::int64_t>(EndRecordLen)) {
            continue;
        }
        const auto comment = std::span(tail).subspan(static_cast<size_t>(k - 3) + EndRecordLen);
        GlobalComment.assign(comment.begin(), comment.end());
        position = start;
        return true;
    }
    return false;
}

// With RecoverDirectory set, true does not mean that EndRecord was found, so callers cannot rely
// on its fields.
bool TZFDirManager::ProbeEndRecord() {
    std::int64_t position = -1;
    const bool found = FindEndRecord(Owner.Signatures.EndRecord, EndRecord, position);
    return found || Owner.RecoverDirectory;
}

// Returns the position where the central directory ends. Without Zip64 that is endPosition itself.
// With it, the locator and the Zip64 end record are stepped over: an end record at 1000, a 20-byte
// locator and a 56-byte record give 924.
std::int64_t TZFDirManager::ReadZip64Records(std::int64_t endPosition) {
    std::int64_t e = endPosition;
    if (e > static_cast<std::int64_t>(Zip64LocatorLen)) {
        std::array<std::uint8_t, Zip64LocatorLen> bytes{};
        ReadBufferAt(ArchiveStream, e - static_cast<std::int64_t>(Zip64LocatorLen), bytes);
        const TZip64Locator locator = DecodeZip64Locator(bytes);
        if (locator.Signature == Owner.Signatures.Zip64Locator) {
            Zip64Locator = locator;
            IsZip64 = true;
            e -= static_cast<std::int64_t>(Zip64LocatorLen);
        }
    }
    if (!IsZip64) {
        return e;
    }
    // The record is read where the locator points but assumed to lie right in
    // front of it; a read that comes out short counts as a wrong signature.
    std::array<std::uint8_t, Zip64EndRecordLen> bytes{};
    // The tests run in order: the unsigned offset must fit a signed position before it is cast and
    // read.
    const bool readable =
        e > static_cast<std::int64_t>(Zip64EndRecordLen) &&
        Zip64Locator.EndRecordOffset <= static_cast<std::uint64_t>(INT64_MAX) &&
        ReadAt(ArchiveStream, static_cast<std::int64_t>(Zip64Locator.EndRecordOffset), bytes) ==
            static_cast<std::int64_t>(bytes.size());
    Zip64EndRecord = DecodeZip64EndRecord(bytes);
    if (!readable || Zip64EndRecord.Signature != Owner.Signatures.Zip64EndRecord) {
        throw EZFException(nativeerror::NoZip64EndRecord);
    }
    return e - static_cast<std::int64_t>(Zip64EndRecordLen);
}

// Reads one header at the current stream position and leaves the stream at the next one, so name,
// extra field and comment must be consumed in just this order.
void TZFDirManager::ReadItem(int index, std::vector<std::uint8_t>& bytes) {
    std::array<std::uint8_t, CentralHeaderLen> fixed{};
    ReadBuffer(ArchiveStream, fixed);
    // The reference stays valid through the calls below, as they change the entry in place and
    // never resize the item list.
    TDirEntry& item = Directory.ItemAt(index);
    static_cast<zipformat::TCentralHeader&>(item) = zipformat::DecodeCentralHeader(fixed);
    bytes.resize(item.NameLength);
    ReadBuffer(ArchiveStream, bytes);
    Directory.SetItemName(index, item.NameLength != 0 ? DecodeName(bytes, item.Flags) : u"");
    // The extra field and the comment, one after the other in bytes.
    bytes.resize(item.ExtraLength);
    std::optional<TZip64Values> zip64;
    if (item.ExtraLength != 0) {
        ReadBuffer(ArchiveStream, bytes);
        TExtraFieldValues values = ParseExtraFields(bytes, item);
        zip64 = values.Zip64;
        // A Unicode name from the extra field replaces the one decoded from the header bytes. This
        // comes before SetItemDetails, which can then extend the block holding the name alone.
        if (values.UnicodeName) {
            Directory.SetItemName(index, *values.UnicodeName);
        }
    }
    if (item.CommentLength != 0) {
        // Growing the buffer keeps the extra field at its front. With 36 extra bytes and a 5-byte
        // comment it becomes 41 long, and the comment is read in from offset 36.
        bytes.resize(item.ExtraLength + item.CommentLength);
        ReadBuffer(ArchiveStream, std::span(bytes).subspan(item.ExtraLength));
    }
    if (!bytes.empty() || zip64) {
        const auto comment = std::span(bytes).subspan(item.ExtraLength);
        Directory.SetItemDetails(
            index, zip64, std::span(bytes).first(item.ExtraLength),
            std::string_view(reinterpret_cast<const char*>(comment.data()), comment.size()));
    }
}

void TZFDirManager::ReadItems(std::int64_t directoryStart, std::uint32_t count) {
    if (directoryStart < 0) {
        throw EReadError(); // the directory size points before the file
    }
    ArchiveStream.Seek(directoryStart, TSeekOrigin::soBeginning);
    // Never more items than the bytes behind the start can hold: a forged
    // count fails at its first short read instead of exhausting memory.
    const std::int64_t available = std::max<std::int64_t>(ArchiveStream.Size() - directoryStart, 0);
    // A header takes at least its 46 fixed bytes: 1000 remaining bytes allow 21 items at first,
    // whatever count says.
    const std::int64_t fitting = available / static_cast<std::int64_t>(CentralHeaderLen);
    Directory.SetCount(static_cast<int>(std::min<std::int64_t>({count, fitting, INT32_MAX})));
    std::vector<std::uint8_t> bytes; // one buffer for every item's variable parts
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == 0) {
            DirectoryStart = ArchiveStream.Position();
        }
        if (static_cast<std::int64_t>(i) >= Directory.Count()) {
            // Checked before the cast, as i + 1 would no longer fit an int.
            if (i >= static_cast<std::uint32_t>(INT32_MAX)) {
                throw EReadError();
            }
            Directory.SetCount(static_cast<int>(i) + 1);
        }
        ReadItem(static_cast<int>(i), bytes);
    }
}

void TZFDirManager::ReadDirectory() {
    ResetDirectory();
    PrefixLength = 0;
    std::int64_t e = -1;
    // Without an end record a rebuild starts whatever RecoverDirectory says; that option only
    // decides what follows a failed ReadItems.
    if (!FindEndRecord(Owner.Signatures.EndRecord, EndRecord, e)) {
        RebuildDirectory();
        return;
    }
    e = ReadZip64Records(e);
    // The count is only a placeholder, and no Zip64 record supplies the real one.
    if (!IsZip64 && EndRecord.TotalEntries == Unset16) {
        RebuildDirectory();
        return;
    }
    // Disks are numbered from 0, so a locator total of 1 gives last disk 0.
    const std::uint32_t lastDisk = EndRecord.ThisDisk != Unset16
                                       ? EndRecord.ThisDisk
                                       : (IsZip64 ? Zip64Locator.TotalDisks - 1 : 0);
    // Capping the unsigned size keeps the cast from turning negative. An oversized value then
    // yields a start below 0, which ReadItems rejects.
    const std::int64_t directorySize = IsZip64 ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                     Zip64EndRecord.DirectorySize, INT64_MAX))
                                               : EndRecord.DirectorySize;
    const std::uint32_t count =
        IsZip64 ? static_cast<std::uint32_t>(Zip64EndRecord.TotalEntries) : EndRecord.TotalEntries;
    try {
        // The start is counted back from the directory's end, so bytes put in front of the archive
        // do not shift it: an end of 924 and a size of 100 give 824.
        ReadItems(e - directorySize, count);
    } catch (const std::exception&) {
        if (!Owner.RecoverDirectory) {
            throw;
        }
        RebuildDirectory();
        return;
    }
    // Items in a single file cannot hold more data than the file itself. The test is left out for
    // spanned archives, whose data may lie on other volumes.
    if (!Owner.RecoverDirectory && Owner.SpanningMode() == smNone) {
        std::int64_t total = 0;
        for (int i = 0; i < Directory.Count(); ++i) {
            total += Directory.ItemAt(i).CompressedSize;
        }
        if (total > ArchiveStream.Size()) {
            throw EZFException(nativeerror::CompressedSizesTooLarge);
        }
    }
    if (lastDisk == 0) {
        DetectPrefix(e);
        CorrectOffsets();
    }
}
