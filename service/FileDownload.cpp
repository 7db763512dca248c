#include "service/FileDownload.h"

#include "platform/CodePages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TFileSink::TFileSink(std::string_view ansiPath) : path_(codepages::AnsiToUtf8(ansiPath)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw ECreateFileError("Cannot create file \"" + path_ + "\". " + std::strerror(errno));
}

TFileSink::~TFileSink() {
    ::close(fd_);
}

void TFileSink::Write(std::span<const char> piece) {
    while (!piece.empty()) {
        const ssize_t written = ::write(fd_, piece.data(), piece.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw EWriteFileError("Cannot write to \"" + path_ + "\". " + std::strerror(errno));
        piece = piece.subspan(static_cast<std::size_t>(written));
    }
}

TRequestOutcome GetIntoNewFile(THttpClient& http, std::string_view url, std::string_view ansiPath) {
    TFileSink file(ansiPath);
    http.Request.Pragma = "no-cache";
    http.Request.CacheControl = "no-cache";
    try {
        http.Get(url, file);
        return TRequestOutcome::Completed;
    } catch (const EHttpAborted&) {
        return TRequestOutcome::Aborted;
    } catch (const EHttpError&) {
        return TRequestOutcome::Failed;
    } catch (const EWriteFileError&) {
        // The body could not be stored: for the user that is a failed transfer.
        return TRequestOutcome::Failed;
    }
}
