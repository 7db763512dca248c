/*
 * Turns a directory entry into a copy that owns its name, comment and extra fields, so it stays
 * usable after the entry's block is gone.
 */
#include "archive/DirItem.h"

#include "archive/ExtraFields.h"

TDirItem::TDirItem(const TDirEntry& entry)
    : zipformat::TCentralHeader(entry), ItemName(entry.ItemName), ItemComment(entry.ItemComment()),
      ExtraFields(DecodeExtraFields(entry.ExtraData())), HasZip64Extra(entry.HasZip64Extra()),
      Selected(entry.Selected), Operation(entry.Operation) {
    // Unpacked once here; all four values are 0 when the entry has none.
    const TZip64Values zip64 = entry.Zip64();
    Zip64UncompressedSize = zip64.UncompressedSize;
    Zip64CompressedSize = zip64.CompressedSize;
    Zip64LocalHeaderOffset = zip64.LocalHeaderOffset;
    Zip64DiskNumberStart = zip64.DiskNumberStart;
}
