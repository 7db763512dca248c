// Rebuilding the directory from local headers when the central directory is
// unusable, and detecting bytes in front of the archive (a program stub, for
// example) with the correction of item offsets that do not count them.

#include "archive/SignatureSearch.h"
#include "archive/StreamIO.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"

#include <array>
#include <vector>

using namespace zipformat;

// Gives the next local header signature from start on that has room for the whole fixed header, or
// -1. The search object is made on the first call and kept for the calls that follow.
std::int64_t TZFDirManager::FindLocalHeader(std::int64_t start) {
    if (!localHeaderSearch_) {
        localHeaderSearch_ = std::make_unique<TSignatureSearch>(
            ArchiveStream, Owner.Signatures.LocalHeader, LocalHeaderSearchWindow);
    }
    const std::int64_t hit = localHeaderSearch_->Find(start);
    // A hit too near the end of the file can end the search, as any later one would be nearer
    // still.
    if (hit < 0 || ArchiveStream.Size() - hit < static_cast<std::int64_t>(LocalHeaderLen)) {
        return -1;
    }
    return hit;
}

// Replaces the item's CRC and sizes with those of the first data descriptor signature found from
// position on. Position is the start of the local header, so the search also passes over the name
// and the data.
void TZFDirManager::TakeDataDescriptor(std::int64_t position, TDirEntry& item,
                                       std::int64_t fileSize) {
    if (!descriptorSearch_) {
        descriptorSearch_ = std::make_unique<TSignatureSearch>(
            ArchiveStream, Owner.Signatures.DataDescriptor, LocalHeaderSearchWindow);
    }
    const std::int64_t hit = descriptorSearch_->Find(position);
    if (hit < 0 || fileSize - hit < static_cast<std::int64_t>(DataDescriptorLen)) {
        return; // the local header's values stand
    }
    std::array<std::uint8_t, DataDescriptorLen> bytes{};
    ReadBufferAt(ArchiveStream, hit, bytes);
    const TDataDescriptor descriptor = DecodeDataDescriptor(bytes);
    // An archive written as a stream does not know these values when it writes the local header
    // and puts them after the data instead.
    item.Crc32 = descriptor.Crc32;
    item.CompressedSize = descriptor.CompressedSize;
    item.UncompressedSize = descriptor.UncompressedSize;
}

namespace {

// Whether the file holds the whole name that the local header at position gives.
bool NameFits(std::int64_t position, const TLocalHeader& header, std::int64_t fileSize) {
    return fileSize - position - static_cast<std::int64_t>(LocalHeaderLen) >= header.NameLength;
}

} // namespace

void TZFDirManager::AddRebuiltItem(std::int64_t position, const TLocalHeader& header,
                                   std::int64_t fileSize) {
    const int index = Directory.Count();
    Directory.SetCount(index + 1);
    TDirEntry& item = Directory.ItemAt(index);
    // A position that 32 bits do not hold goes where a Zip64 directory keeps
    // it: the field says "unset" and the item's Zip64 value holds it whole.
    const bool beyond32 = position >= Unset32;
    static_cast<zipformat::TCentralHeader&>(item) = zipformat::CentralHeaderFromLocal(
        header, beyond32 ? Unset32 : static_cast<std::uint32_t>(position));

    std::u16string name;
    if (header.NameLength != 0 && NameFits(position, header, fileSize)) {
        std::vector<std::uint8_t> bytes(header.NameLength);
        ReadBufferAt(ArchiveStream, position + static_cast<std::int64_t>(LocalHeaderLen), bytes);
        name = DecodeName(bytes, header.Flags);
    }
    // A local header has no attributes: an empty item is a folder only when
    // its name says so, otherwise it is an empty file.
    const bool hasDescriptor = (header.Flags & FlagDataDescriptor) != 0;
    const bool folderName = !name.empty() && (name.back() == u'/' || name.back() == u'\\');
    item.ExternalAttributes =
        header.UncompressedSize == 0 && !hasDescriptor && folderName ? AttrDirectory : AttrArchive;
    Directory.SetItemName(index, name);
    if (beyond32) {
        TZip64Values zip64;
        zip64.LocalHeaderOffset = position;
        Directory.SetItemDetails(index, zip64, {}, {});
    }
    if (hasDescriptor) {
        TakeDataDescriptor(position, Directory.ItemAt(index), fileSize);
    }
}

void TZFDirManager::RebuildDirectory() {
    Directory.Clear();
    if (Owner.SpanningMode() != smNone) {
        throw EZFException(nativeerror::RecoveryNotForVolumes);
    }
    const std::int64_t fileSize = ArchiveStream.Size();
    std::int64_t position = FindLocalHeader(0);
    if (position < 0) {
        throw EZFException(nativeerror::InvalidArchiveFile);
    }
    // The local headers and names of real items never overlap, so together
    // they fit in the file. Hits whose headers and names overlap beyond that
    // (names reaching over the headers after them) are no archive: they
    // would hold the file many times over.
    std::int64_t held = 0;
    while (position >= 0) {
        std::array<std::uint8_t, LocalHeaderLen> bytes{};
        ReadBufferAt(ArchiveStream, position, bytes);
        const TLocalHeader header = DecodeLocalHeader(bytes);
        if (header.CompressedSize < fileSize && header.ExtraLength <= MaxRebuildExtraLength) {
            held += static_cast<std::int64_t>(LocalHeaderLen) +
                    (NameFits(position, header, fileSize) ? header.NameLength : 0);
            if (held > fileSize) {
                throw EZFException(nativeerror::InvalidArchiveFile);
            }
            AddRebuiltItem(position, header, fileSize);
        }
        position = FindLocalHeader(position + 4);
    }
    DirectoryStart = fileSize;
}

bool TZFDirManager::LocalHeaderMatchesFirstItem(std::int64_t position, std::int64_t fileSize) {
    if (fileSize - position < static_cast<std::int64_t>(LocalHeaderLen)) {
        return false;
    }
    std::array<std::uint8_t, LocalHeaderLen> bytes{};
    ReadBufferAt(ArchiveStream, position, bytes);
    const TLocalHeader header = DecodeLocalHeader(bytes);
    if (fileSize - position - static_cast<std::int64_t>(LocalHeaderLen) < header.NameLength ||
        header.Signature != Owner.Signatures.LocalHeader) {
        return false;
    }
    // At position 0 nothing lies in front of the archive, so the signature and room for the name
    // are enough. Elsewhere the header must also agree with the first directory item, which
    // therefore has to exist.
    if (position == 0) {
        return true;
    }
    const TDirEntry& first = Directory.ItemAt(0);
    return header.VersionNeeded == first.VersionNeeded && header.Method == first.Method &&
           header.ModTime == first.ModTime && header.ModDate == first.ModDate &&
           header.Crc32 == first.Crc32 && header.CompressedSize == first.CompressedSize &&
           header.UncompressedSize == first.UncompressedSize;
}

// Sets PrefixLength to the place where the first item's local header really is; when none matches,
// it stays as it was. An archive without items has no header to look for, so everything before
// endPosition counts as prefix.
void TZFDirManager::DetectPrefix(std::int64_t endPosition) {
    if (Directory.Count() == 0) {
        PrefixLength = endPosition;
        return;
    }
    const std::int64_t fileSize = ArchiveStream.Size();
    // Bytes put in front can only move a header further back, so the search starts at the recorded
    // offset. With offset 0 and a stub of 5000 bytes, the header is found at 5000.
    std::int64_t from = Directory.ItemAt(0).EffectiveLocalHeaderOffset();
    if (from < 0) {
        return; // a forged Zip64 offset: nothing to search
    }
    TSignatureSearch search(ArchiveStream, Owner.Signatures.LocalHeader, PrefixSearchWindow);
    while (from < fileSize) {
        const std::int64_t hit = search.Find(from);
        if (hit < 0) {
            return;
        }
        if (LocalHeaderMatchesFirstItem(hit, fileSize)) {
            PrefixLength = hit;
            return;
        }
        // Moves on by one byte only, so that a chance signature in the stub does not hide the real
        // header.
        from = hit + 1;
    }
}

// The first item with data decides for the whole directory: either its offset already counts the
// prefix and nothing changes, or all items but folders are moved. With only empty items nothing is
// changed.
void TZFDirManager::CorrectOffsets() {
    for (int i = 0; i < Directory.Count(); ++i) {
        const TDirEntry& first = Directory.ItemAt(i);
        if (first.CompressedSize == 0) {
            continue;
        }
        // With a prefix of 5000, a recorded offset of 5000 or more already includes it, while an
        // offset of 0 does not and becomes 5000 below.
        if (first.LocalHeaderOffset >= PrefixLength) {
            return;
        }
        for (int k = 0; k < Directory.Count(); ++k) {
            TDirEntry& item = Directory.ItemAt(k);
            if (!item.IsDirectory()) {
                item.LocalHeaderOffset += static_cast<std::uint32_t>(PrefixLength);
            }
        }
        return;
    }
}
