#include "service/FileSink.h"

#include "platform/CodePages.h"

#include <windows.h>

#include <algorithm>

namespace {

HANDLE Handle(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

std::string ErrorNumber() {
    return "Windows error " + std::to_string(GetLastError());
}

} // namespace

TFileSink::TFileSink(std::string_view ansiPath) : path_(codepages::AnsiToUtf8(ansiPath)) {
    // The path is Windows-1252, as the "A" calls take it; no other program
    // may open the file while the body arrives.
    const std::string path(ansiPath);
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw ECreateFileError("Cannot create file \"" + path_ + "\". " + ErrorNumber());
    }
    file_ = reinterpret_cast<std::intptr_t>(file);
}

TFileSink::~TFileSink() {
    CloseHandle(Handle(file_));
}

void TFileSink::Write(std::span<const char> piece) {
    while (!piece.empty()) {
        const DWORD size = static_cast<DWORD>(std::min<std::size_t>(piece.size(), 1 << 20));
        DWORD written = 0;
        if (!WriteFile(Handle(file_), piece.data(), size, &written, nullptr) || written == 0) {
            throw EWriteFileError("Cannot write to \"" + path_ + "\". " + ErrorNumber());
        }
        piece = piece.subspan(written);
    }
}
