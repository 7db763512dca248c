#pragma once

// The extra field of a central header: its sub-fields are kept with the item,
// Zip64 values are taken from the 0x0001 sub-field and a name from the
// component's 0x554E Unicode name record.

#include "archive/DirItem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Appends every sub-field of extra to item.ExtraFields and takes the Zip64
// values. Returns the name of the last valid Unicode name record, if any.
// A sub-field header that does not fit ends the field (damage).
std::optional<std::u16string> ParseExtraFields(std::span<const std::uint8_t> extra, TDirItem& item);
