#pragma once

#include <string>
#include <string_view>

// Removes every leading and trailing character with a code from 0 to 32
// (space, tab, line breaks, other control characters).
std::string Trim(std::string_view text);
