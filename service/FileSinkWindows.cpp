/*
 * Moves the write position with SetFilePointerEx, counted from the file's start; a failure carries
 * GetLastError's number, which Reason shows without the system's text.
 */
#include "service/FileSink.h"

#include <windows.h>

std::string TFileSink::Reason(std::error_code error) {
    return "Windows error " + std::to_string(error.value());
}

std::error_code TFileSink::Seek(platform::TFileHandle& file, std::int64_t offset) {
    LARGE_INTEGER to;
    to.QuadPart = offset;
    if (!SetFilePointerEx(reinterpret_cast<HANDLE>(file.NativeHandle()), to, nullptr, FILE_BEGIN)) {
        return {static_cast<int>(GetLastError()), std::system_category()};
    }
    return {};
}
