// The text file through CreateFileA: the path is Windows-1252, as the
// program's texts are.
#include "platform/TextLineFile.h"

#include "platform/Win32Handle.h"

#include <string>
#include <windows.h>

void WriteTextLine(std::string_view path, std::string_view line) {
    const platform::TWin32Handle file =
        platform::OwnHandle(::CreateFileA(std::string(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    const std::string text = std::string(line) + "\r\n";
    DWORD written = 0;
    ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}
