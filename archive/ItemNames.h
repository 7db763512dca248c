#pragma once

// Decoding of stored item names: names flagged as UTF-8 (flag bit 11) from
// UTF-8, all others from the OEM code page (when the option is on) through the
// ANSI code page. A zero byte ends the name.

#include <cstdint>
#include <span>
#include <string>

std::u16string DecodeItemName(std::span<const std::uint8_t> bytes, std::uint16_t flags,
                              bool oemFileNames);
