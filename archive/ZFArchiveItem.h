#pragma once

// What an item search reports about one item, and the state of the search.

#include <array>
#include <cstdint>
#include <string>

struct TInternalSearchRec {
    std::int32_t Position = 0;        // index of the item last reported
    std::array<char16_t, 260> Mask{}; // the mask of a search by one mask (zero-terminated)
    std::uint8_t Spare = 0;
    std::uint32_t AttrFilter = 0; // copied from Options.SearchAttr
    std::u16string SkipMask;      // the exclusion mask of a search by one mask
    bool ByMaskLists = false;     // match against FileMasks and ExclusionMasks
};

struct TZFArchiveItem {
    std::u16string NamePart;   // after the last backslash or colon of the path
    std::u16string FolderPart; // up to and including it; empty when there is none
    std::int64_t PackedSize = 0;
    std::int64_t UnpackedSize = 0;
    double PackRatio = 0.0; // per cent saved; 100 for an empty item, never negative
    bool IsEncrypted = false;
    std::uint16_t ModDate = 0;
    std::uint16_t ModTime = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t ExternalAttributes = 0;
    std::string ItemComment; // 8-bit, unconverted
    TInternalSearchRec Search;
};
