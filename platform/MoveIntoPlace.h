#pragma once

// A file written whole under a temporary name takes the place of its final
// name in one step, replacing what was there, so that a reader of the final
// name sees the old file or the new one and never half of one (rename on
// Linux; MoveFileExW with MOVEFILE_REPLACE_EXISTING on Windows, tried again
// for a few seconds while another program holds the old file).

#include <string_view>
#include <system_error>

namespace platform {

// Empty on success; else the system's reason, and nothing moved.
std::error_code MoveIntoPlace(std::u16string_view from, std::u16string_view to);

} // namespace platform
