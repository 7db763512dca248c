#include "platform/TextLineFile.h"

#include "platform/CodePages.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

TWriteLineOutcome OutcomeOf(int error) {
    return error == ENOSPC || error == EDQUOT ? TWriteLineOutcome::DiskFull
                                              : TWriteLineOutcome::Failed;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

TWriteLineOutcome WriteTextLine(std::string_view path, std::string_view line) {
    const int fd =
        ::open(codepages::AnsiToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return OutcomeOf(errno);
    const std::string text = std::string(line) + "\r\n";
    const bool written = WriteAll(fd, text);
    const int writeError = errno;
    // A delayed write error shows up on close.
    if (::close(fd) != 0 && written)
        return OutcomeOf(errno);
    return written ? TWriteLineOutcome::Written : OutcomeOf(writeError);
}
