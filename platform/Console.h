#pragma once

// The standard output and error of a program that may have no console of
// its own: on Windows the program is a window program, so its text goes to
// the handles it was given (a pipe, a file) or else to the console of the
// program that started it, if any (AttachConsole(ATTACH_PARENT_PROCESS));
// on Linux to file descriptors 1 and 2. Text is UTF-8; on a Windows console
// it is written as UTF-16, so it reads the same on any code page.

#include <string_view>

namespace platform {

enum class TStandardStream { Output, Error };

// Writes every byte, or nothing where there is nowhere to write.
void WriteStandard(TStandardStream stream, std::string_view utf8);

} // namespace platform
