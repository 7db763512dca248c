#include "archive/ZFFileStream.h"

#include "platform/CodePages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

std::string FullPath(const std::string& utf8Path) {
    std::error_code error;
    const auto full = std::filesystem::absolute(std::filesystem::path(utf8Path), error);
    return error ? utf8Path : full.string();
}

int OpenFlags(std::uint16_t mode) {
    if (mode == TZFFileStream::fmCreate) {
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    switch (mode & 3) {
    case 1:
        return O_WRONLY;
    case 2:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

} // namespace

TZFFileStream::TZFFileStream(const std::u16string& fileName, std::uint16_t mode) : Name(fileName) {
    const std::string path = codepages::WideToUtf8(fileName);
    Fd = TFileDescriptor(::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666));
    if (!Fd.Valid()) {
        const std::string reason = std::strerror(errno);
        if (mode == fmCreate) {
            throw EFCreateError("Impossible de cr\xC3\xA9"
                                "er le fichier \"" +
                                FullPath(path) + "\". " + reason);
        }
        throw EFOpenError("Impossible d'ouvrir le fichier \"" + FullPath(path) + "\". " + reason);
    }
}

std::int64_t TZFFileStream::FileSize() const {
    struct stat info {};
    if (::fstat(Fd.Get(), &info) != 0) {
        throw EStreamError(std::string("Cannot read the file size: ") + std::strerror(errno));
    }
    return info.st_size;
}

std::int64_t TZFFileStream::ReadDirect(void* buffer, std::int64_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(Fd.Get(), out + done, static_cast<size_t>(count - done), Pos + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw EStreamError(std::string("Stream read error: ") + std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    return done;
}

bool TZFFileStream::FillBuffer() {
    if (Buffer.empty()) {
        // Small files need no more than their own size.
        Buffer.resize(static_cast<size_t>(std::clamp<std::int64_t>(FileSize(), 4096, BufferSize)));
    }
    BufferStart = Pos;
    BufferLength = 0;
    BufferLength = ReadDirect(Buffer.data(), static_cast<std::int64_t>(Buffer.size()));
    return BufferLength > 0;
}

std::int64_t TZFFileStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    if (count >= BufferSize) {
        const std::int64_t n = ReadDirect(buffer, count);
        Pos += n;
        return n;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const bool inBuffer = Pos >= BufferStart && Pos < BufferStart + BufferLength;
        if (!inBuffer && !FillBuffer()) {
            break;
        }
        const std::int64_t offset = Pos - BufferStart;
        const std::int64_t n = std::min(count - done, BufferLength - offset);
        std::memcpy(out + done, Buffer.data() + offset, static_cast<size_t>(n));
        done += n;
        Pos += n;
    }
    return done;
}

std::int64_t TZFFileStream::Write(const void* buffer, std::int64_t count) {
    BufferLength = 0; // the written range may lie in the buffer
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(Fd.Get(), in + done, static_cast<size_t>(count - done), Pos);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // a full device or a size limit: the caller sees the short count
        }
        done += n;
        Pos += n;
    }
    return done;
}

std::int64_t TZFFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent) {
        base = Pos;
    } else if (origin == TSeekOrigin::soEnd) {
        base = FileSize();
    }
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) {
        throw EStreamError("Seek outside the file");
    }
    Pos = base + offset;
    return Pos;
}

bool TZFFileStream::SetSize(std::int64_t size) {
    BufferLength = 0;
    return ::ftruncate(Fd.Get(), size) == 0;
}

bool TZFFileStream::Flush() {
    return ::fsync(Fd.Get()) == 0;
}

bool TZFFileStream::Close() {
    BufferLength = 0;
    return Fd.Close();
}
