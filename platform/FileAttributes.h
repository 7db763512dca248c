#pragma once

// Windows file attributes as far as Linux has them: read-only (0x01) is a file
// without write permission bits, directory (0x10) is the file type. Hidden,
// system and archive bits have no meaning here and are ignored.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t faReadOnly = 0x01;
inline constexpr std::uint32_t faDirectory = 0x10;

// The attributes of an existing file or folder, nothing when it cannot be read.
std::optional<std::uint32_t> GetFileAttributes(std::u16string_view path);

// Gives a file the attributes: read-only clears every write bit, otherwise the
// owner may write. unixMode, when given, sets the permission bits first (only
// 0777: never set-user-ID, set-group-ID or sticky). False on failure.
bool SetFileAttributes(std::u16string_view path, std::uint32_t attributes,
                       std::optional<std::uint32_t> unixMode = std::nullopt);

// What SetFileAttributes gives a file whose system value (Linux: permission
// bits; Windows: attributes) is now current.
std::uint32_t SystemAttributesFor(std::uint32_t current, std::uint32_t attributes,
                                  std::optional<std::uint32_t> unixMode);

} // namespace platform
