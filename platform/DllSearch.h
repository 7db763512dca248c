#pragma once

// Where the process may load DLLs from. The program typically runs from a
// Downloads folder where any file may lie, so on Windows every DLL loaded
// after the start (the shell's COM servers, what system DLLs load; the
// program's own are taken from System32 by SystemDllWindows.h) comes from
// System32 only, never from the program's folder or the current one. Linux
// has no such search: nothing to do there.

namespace platform {

// The first call of every program, before anything can load a DLL.
void LoadDllsFromSystemOnly();

} // namespace platform
