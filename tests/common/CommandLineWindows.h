#pragma once

// The command line that hands a program its arguments unchanged, as
// CommandLineToArgvW reads them back (Windows only).

#include <string>
#include <vector>

namespace ziptest {

// argv: UTF-8, the program first.
std::wstring CommandLineOf(const std::vector<std::string>& argv);

} // namespace ziptest
