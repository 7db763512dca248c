#pragma once

#include <cstdint>

// The item search's attribute filter: an item passes unless it carries one of
// the hidden (0x02), system (0x04), volume-label (0x08) or directory (0x10)
// bits that the filter lacks. Other bits never matter.
constexpr bool AttributesAllowed(std::uint32_t attributes, std::uint32_t filter) {
    constexpr std::uint32_t FilteredBits = 0x02 | 0x04 | 0x08 | 0x10;
    return (attributes & ~filter & FilteredBits) == 0;
}
