/*
 * Adds up the fields of an open directory and its items so that each one is really loaded from
 * memory. TouchDirectory takes the archive-wide values first, then passes each item to ReadItem
 * and folds its sum into one total. The total means nothing and is thrown away.
 */
#include "fuzz/DirectoryFields.h"

#include "archive/ZFDirManager.h"
#include "platform/CodePages.h"

#include <cstdint>

namespace {

std::uint64_t ReadItem(const TDirItem& item) {
    std::uint64_t sum = item.Signature + item.VersionMadeBy + item.VersionNeeded + item.Flags +
                        item.Method + item.ModTime + item.ModDate + item.Crc32 + item.NameLength +
                        item.ExtraLength + item.CommentLength + item.InternalAttributes +
                        item.ExternalAttributes;
    sum += static_cast<std::uint64_t>(item.EffectiveCompressedSize()) +
           static_cast<std::uint64_t>(item.EffectiveUncompressedSize()) +
           static_cast<std::uint64_t>(item.EffectiveLocalHeaderOffset()) +
           item.EffectiveDiskNumberStart();
    sum += codepages::WideToUtf8(item.ItemName).size() + item.ItemComment.size();
    for (const TZFExtraField& field : item.ExtraFields) {
        sum += field.HeaderId + field.DataSize;
        // Each byte is loaded, so a Data buffer with a bad extent is noticed here, not just its
        // recorded size.
        for (std::uint8_t b : field.Data) {
            sum += b;
        }
    }
    return sum;
}

} // namespace

void TouchDirectory(const TZFDirManager& dir) {
    // Volatile keeps the stores, so the compiler can't discard the sums and with them the reads.
    volatile std::uint64_t sink = dir.GlobalComment.size() +
                                  static_cast<std::uint64_t>(dir.PrefixLength + dir.DirectoryStart);
    for (int i = 0; i < dir.Directory.Count(); ++i) {
        sink = sink + ReadItem(dir.Directory.GetItem(i));
    }
    (void)sink;
}
