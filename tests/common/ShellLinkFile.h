#pragma once

// A shell link (".lnk") read back through the shell's own IShellLinkA, as the
// desktop would open it (Windows only). COM must be initialised on the
// calling thread. Texts are Windows-1252.

#include <filesystem>
#include <string>

struct TShellLinkFile {
    std::string Path;
    std::string WorkingFolder;
    std::string Arguments;
};

// Every step's failure is a test failure; what could be read is returned.
TShellLinkFile ReadShellLink(const std::filesystem::path& file);
