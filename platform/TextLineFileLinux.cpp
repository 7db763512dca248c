#include "platform/TextLineFile.h"

#include "platform/CodePages.h"

#include <fstream>

void WriteTextLine(std::string_view path, std::string_view line) {
    std::ofstream file(codepages::AnsiToUtf8(path), std::ios::binary | std::ios::trunc);
    file.write(line.data(), static_cast<std::streamsize>(line.size()));
    file.write("\r\n", 2);
}
