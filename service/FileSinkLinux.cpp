/*
 * Moves the write position with lseek, counted from the file's start, and returns its errno as a
 * generic-category code for Reason to word.
 */
#include "service/FileSink.h"

#include <cerrno>
#include <unistd.h>

std::string TFileSink::Reason(std::error_code error) {
    return error.message(); // strerror's text
}

std::error_code TFileSink::Seek(platform::TFileHandle& file, std::int64_t offset) {
    if (::lseek(static_cast<int>(file.NativeHandle()), offset, SEEK_SET) < 0) {
        return {errno, std::generic_category()};
    }
    return {};
}
