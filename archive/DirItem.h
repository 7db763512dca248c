#pragma once

// TDirItem: a copy of one directory item that owns its parts, holding the
// central header's fixed part as read, the decoded name, the comment, the
// extra sub-fields with the Zip64 values taken from them, and the run's marks.
// The directory itself keeps its items compactly (TDirEntry).

#include "archive/DirEntry.h"
#include "archive/ZFTypes.h"
#include "archive/ZipFormat.h"

#include <cstdint>
#include <string>
#include <vector>

struct TZFExtraField {
    std::uint16_t HeaderId = 0;
    std::uint16_t DataSize = 0; // possibly cut to what the extra field holds
    std::vector<std::uint8_t> Data;
};

struct TDirItem : zipformat::TCentralHeader {
    TDirItem() = default;
    // Implicit, so a stored item can be taken as a copy wherever one is wanted.
    TDirItem(const TDirEntry& entry); // NOLINT(google-explicit-constructor)

    std::u16string ItemName; // separators as stored
    std::string ItemComment; // 8-bit, unconverted
    std::vector<TZFExtraField> ExtraFields;

    bool HasZip64Extra = false;
    std::int64_t Zip64UncompressedSize = 0;
    std::int64_t Zip64CompressedSize = 0;
    std::int64_t Zip64LocalHeaderOffset = 0;
    std::uint32_t Zip64DiskNumberStart = 0;

    bool Selected = false;
    TZFProcessOperation Operation = poAdd;

    std::int64_t EffectiveCompressedSize() const {
        return EffectiveValue(CompressedSize, Zip64CompressedSize);
    }
    std::int64_t EffectiveUncompressedSize() const {
        return EffectiveValue(UncompressedSize, Zip64UncompressedSize);
    }
    std::int64_t EffectiveLocalHeaderOffset() const {
        return EffectiveValue(LocalHeaderOffset, Zip64LocalHeaderOffset);
    }
    std::uint32_t EffectiveDiskNumberStart() const {
        return DiskNumberStart == zipformat::Unset16 ? Zip64DiskNumberStart : DiskNumberStart;
    }
    bool IsDirectory() const { return (ExternalAttributes & zipformat::AttrDirectory) != 0; }
};
