#pragma once

// A shell link (".lnk") read back through the shell's own IShellLinkW, as the
// desktop would open it (Windows only). COM must be initialised on the
// calling thread. Texts are UTF-16; the path is the target the link's item
// ID list names.

#include <filesystem>
#include <string>

struct TShellLinkFile {
    std::u16string Path;
    std::u16string WorkingFolder;
    std::u16string Arguments;
};

// Every step's failure is a test failure; what could be read is returned.
TShellLinkFile ReadShellLink(const std::filesystem::path& file);
