#pragma once

// TDirEntry: one item as the directory keeps it. The central header's fixed
// part is held as read; the name, the Zip64 values, the extra field and the
// comment lie together in one block of the directory's arena, which the
// entry's ItemName starts.

#include "archive/ZFTypes.h"
#include "archive/ZipFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The values of a Zip64 extra sub-field; each stays 0 unless its 32-bit (or
// 16-bit) field says "unset".
struct TZip64Values {
    std::int64_t UncompressedSize = 0;
    std::int64_t CompressedSize = 0;
    std::int64_t LocalHeaderOffset = 0;
    std::uint32_t DiskNumberStart = 0;
};

// The value to use: the Zip64 one where the 32-bit field says 0xFFFFFFFF.
inline std::int64_t EffectiveValue(std::uint32_t field, std::int64_t zip64) {
    return field == zipformat::Unset32 ? zip64 : field;
}

struct TDirEntry : zipformat::TCentralHeader {
    // The central header's fixed part, as read (the base). Only
    // LocalHeaderOffset changes afterwards (offset correction).

    // Separators as stored; set through TZFDirArray::SetItemName.
    std::u16string_view ItemName;

    // Run state: marked by the selection, reported with progress.
    bool Selected = false;
    TZFProcessOperation Operation = poAdd;

    bool HasZip64Extra() const { return zip64Present_; }
    TZip64Values Zip64() const;
    // The extra field's bytes as read; none for an item rebuilt from a local header.
    std::span<const std::uint8_t> ExtraData() const;
    std::string_view ItemComment() const; // 8-bit, unconverted

    std::int64_t EffectiveCompressedSize() const {
        return EffectiveValue(CompressedSize, Zip64().CompressedSize);
    }
    std::int64_t EffectiveUncompressedSize() const {
        return EffectiveValue(UncompressedSize, Zip64().UncompressedSize);
    }
    std::int64_t EffectiveLocalHeaderOffset() const {
        return EffectiveValue(LocalHeaderOffset, Zip64().LocalHeaderOffset);
    }
    std::uint32_t EffectiveDiskNumberStart() const {
        return DiskNumberStart == zipformat::Unset16 ? Zip64().DiskNumberStart : DiskNumberStart;
    }
    bool IsDirectory() const { return (ExternalAttributes & zipformat::AttrDirectory) != 0; }

private:
    friend class TZFDirArray;

    // The size of a block holding these parts.
    static std::size_t BlockSize(std::size_t nameUnits, bool zip64, std::size_t extraSize,
                                 std::size_t commentSize);
    std::size_t BlockSize() const;
    // Writes the parts into block (BlockSize bytes) and points the entry at it.
    // The name may already lie at the block's start; the other parts must not
    // lie inside the block.
    void Attach(std::byte* block, std::u16string_view name,
                const std::optional<TZip64Values>& zip64, std::span<const std::uint8_t> extra,
                std::string_view comment);
    const std::byte* Block() const;
    const std::byte* AfterName() const;

    std::uint16_t extraSize_ = 0;
    std::uint16_t commentSize_ = 0;
    bool zip64Present_ = false;
};
