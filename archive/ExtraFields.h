#pragma once

// The extra field of a central header: a run of sub-fields, each an id, a
// size and data. Zip64 values are taken from the 0x0001 sub-field and a name
// from the component's 0x554E Unicode name record.

#include "archive/DirEntry.h"
#include "archive/DirItem.h"
#include "archive/ZipFormat.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What reading an item takes from its extra field.
struct TExtraFieldValues {
    std::optional<TZip64Values> Zip64;         // present when a Zip64 sub-field is
    std::optional<std::u16string> UnicodeName; // of the last valid Unicode name record
};

// Takes the Zip64 values for header's unset fields and the Unicode name.
TExtraFieldValues ParseExtraFields(std::span<const std::uint8_t> extra,
                                   const zipformat::TCentralHeader& header);

// Every sub-field of extra. A sub-field header that does not fit ends the
// field (damage); data beyond the field is cut off.
std::vector<TZFExtraField> DecodeExtraFields(std::span<const std::uint8_t> extra);
