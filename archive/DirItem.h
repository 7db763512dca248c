#pragma once

// TDirItem: one item of an open archive's directory, holding the central
// header's fixed part as read, the decoded name, the comment, the extra
// sub-fields with the Zip64 values taken from them, and the run's marks.

#include "archive/ZFTypes.h"
#include "archive/ZipFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TZFExtraField {
    std::uint16_t HeaderId = 0;
    std::uint16_t DataSize = 0; // possibly cut to what the extra field holds
    std::vector<std::uint8_t> Data;
};

struct TDirItem : zipformat::TCentralHeader {
    // The central header's fixed part, as read (the base). Only
    // LocalHeaderOffset changes afterwards (offset correction).

    std::u16string ItemName; // separators as stored
    std::string ItemComment; // 8-bit, unconverted
    std::vector<TZFExtraField> ExtraFields;

    bool HasZip64Extra = false;
    std::int64_t Zip64UncompressedSize = 0;
    std::int64_t Zip64CompressedSize = 0;
    std::int64_t Zip64LocalHeaderOffset = 0;
    std::uint32_t Zip64DiskNumberStart = 0;

    // Run state: marked by the selection, reported with progress.
    bool Selected = false;
    TZFProcessOperation Operation = poAdd;

    // The values to use: the Zip64 one where the 32-bit field says 0xFFFFFFFF.
    std::int64_t EffectiveCompressedSize() const {
        return CompressedSize == zipformat::Unset32 ? Zip64CompressedSize : CompressedSize;
    }
    std::int64_t EffectiveUncompressedSize() const {
        return UncompressedSize == zipformat::Unset32 ? Zip64UncompressedSize : UncompressedSize;
    }
    std::int64_t EffectiveLocalHeaderOffset() const {
        return LocalHeaderOffset == zipformat::Unset32 ? Zip64LocalHeaderOffset : LocalHeaderOffset;
    }
    std::uint32_t EffectiveDiskNumberStart() const {
        return DiskNumberStart == zipformat::Unset16 ? Zip64DiskNumberStart : DiskNumberStart;
    }
    bool IsDirectory() const { return (ExternalAttributes & zipformat::AttrDirectory) != 0; }
};
