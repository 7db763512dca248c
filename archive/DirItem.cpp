#include "archive/DirItem.h"

void DecodeCentralHeader(std::span<const std::uint8_t> bytes, TDirItem& item) {
    TByteCursor c(bytes);
    item.Signature = c.U32();
    item.VersionMadeBy = c.U16();
    item.VersionNeeded = c.U16();
    item.Flags = c.U16();
    item.Method = c.U16();
    item.ModTime = c.U16();
    item.ModDate = c.U16();
    item.Crc32 = c.U32();
    item.CompressedSize = c.U32();
    item.UncompressedSize = c.U32();
    item.NameLength = c.U16();
    item.ExtraLength = c.U16();
    item.CommentLength = c.U16();
    item.DiskNumberStart = c.U16();
    item.InternalAttributes = c.U16();
    item.ExternalAttributes = c.U32();
    item.LocalHeaderOffset = c.U32();
}
