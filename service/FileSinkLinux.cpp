#include "service/FileSink.h"

#include "platform/CodePages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TFileSink::TFileSink(std::string_view ansiPath) : path_(codepages::AnsiToUtf8(ansiPath)) {
    file_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file_ < 0)
        throw ECreateFileError("Cannot create file \"" + path_ + "\". " + std::strerror(errno));
}

TFileSink::~TFileSink() {
    ::close(static_cast<int>(file_));
}

void TFileSink::Write(std::span<const char> piece) {
    while (!piece.empty()) {
        const ssize_t written = ::write(static_cast<int>(file_), piece.data(), piece.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EWriteFileError("Cannot write to \"" + path_ + "\". " + std::strerror(errno));
        piece = piece.subspan(static_cast<std::size_t>(written));
    }
}
