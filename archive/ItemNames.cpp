/*
 * Cuts a stored name at its first zero byte, then widens it by the first route that fits: plain
 * ASCII, flagged UTF-8, or the code pages.
 */
#include "archive/ItemNames.h"

#include "archive/ZipFormat.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <string_view>

std::u16string DecodeItemName(std::span<const std::uint8_t> bytes, std::uint16_t flags,
                              bool oemFileNames) {
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                                static_cast<size_t>(zero - bytes.begin()));
    // Every one of these code pages leaves ASCII as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        // Empty names end here too. Copying char by char needs the check above: where char is
        // signed, 0xE9 would widen to 0xFFE9.
        return std::u16string(text.begin(), text.end());
    }
    if ((flags & zipformat::FlagUtf8Name) != 0) {
        return codepages::Utf8ToWide(text);
    }
    // Reached only without the UTF-8 flag, which outranks this option.
    if (oemFileNames) {
        return codepages::AnsiToWide(codepages::OemToAnsi(text));
    }
    return codepages::AnsiToWide(TAnsiStringView(text));
}
