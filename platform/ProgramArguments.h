#pragma once

// A program's arguments as UTF-8, its own name first. Windows hands main()
// its arguments in the ANSI code page, which cannot hold every path: there
// they are read from the UTF-16 command line instead (CommandLineToArgvW).

#include <string>
#include <vector>

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether the platform's programs are also given switches in the installers'
// "/NAME" form: on Windows, where a "/" starts no path.
bool TakesSlashSwitches();

} // namespace platform
