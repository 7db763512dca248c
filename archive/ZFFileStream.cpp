#include "archive/ZFFileStream.h"

#include "platform/CodePages.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace {

platform::TFileAccess AccessOf(std::uint16_t mode) {
    switch (mode & 3) {
    case TZFFileStream::fmOpenWrite:
        return platform::TFileAccess::Write;
    case TZFFileStream::fmOpenReadWrite:
        return platform::TFileAccess::ReadWrite;
    default:
        return platform::TFileAccess::Read;
    }
}

unsigned ShareOf(std::uint16_t mode) {
    // Tests the whole sharing nibble: 0x0022 gives ShareRead here, while AccessOf reads its low
    // bits, 2, as ReadWrite.
    switch (mode & 0xF0) {
    case TZFFileStream::fmShareDenyWrite:
        return platform::ShareRead;
    case TZFFileStream::fmShareDenyRead:
        return platform::ShareWrite;
    case TZFFileStream::fmShareDenyNone:
        return platform::ShareRead | platform::ShareWrite;
    default:
        return platform::ShareNone;
    }
}

platform::TFileHandle OpenFile(const std::u16string& fileName, std::uint16_t mode) {
    // Must come before AccessOf, because the low two bits of fmCreate are 0 and would be taken for
    // read access.
    if (mode == TZFFileStream::fmCreate) {
        return platform::TFileHandle(fileName, platform::TFileAccess::ReadWrite,
                                     platform::ShareNone, platform::TFileCreation::CreateAlways);
    }
    return platform::TFileHandle(fileName, AccessOf(mode), ShareOf(mode),
                                 platform::TFileCreation::OpenExisting);
}

std::string FullPath(const std::u16string& fileName) {
    return codepages::WideToUtf8(platform::FullPathName(fileName));
}

} // namespace

TZFFileStream::TZFFileStream(const std::u16string& fileName, std::uint16_t mode) : name_(fileName) {
    try {
        file_ = OpenFile(fileName, mode);
    } catch (const std::system_error& error) {
        const std::string reason = error.code().message();
        if (mode == fmCreate) {
            // The literal is split because a hex escape takes in each hex digit that follows:
            // joined up, the "e" of "er" would become part of \xA9.
            throw EFCreateError("Impossible de cr\xC3\xA9"
                                "er le fichier \"" +
                                FullPath(fileName) + "\". " + reason);
        }
        throw EFOpenError("Impossible d'ouvrir le fichier \"" + FullPath(fileName) + "\". " +
                          reason);
    }
}

std::int64_t TZFFileStream::FileSize() const {
    try {
        return file_.Size();
    } catch (const std::system_error& error) {
        throw EStreamError("Cannot read the file size: " + error.code().message());
    }
}

std::int64_t TZFFileStream::ReadDirect(void* buffer, std::int64_t count) {
    return ReadAt(buffer, count, pos_);
}

std::int64_t TZFFileStream::ReadAt(void* buffer, std::int64_t count, std::int64_t offset) {
    try {
        return file_.ReadAt(buffer, count, offset);
    } catch (const std::system_error& error) {
        throw EStreamError("Stream read error: " + error.code().message());
    }
}

bool TZFFileStream::FillBuffer() {
    if (buffer_.empty()) {
        // Small files need no more than their own size.
        buffer_.resize(static_cast<size_t>(std::clamp<std::int64_t>(FileSize(), 4096, BufferSize)));
    }
    bufferStart_ = pos_;
    // Emptied before the read, so that if ReadDirect throws, old bytes are not taken for the data
    // at the new start.
    bufferLength_ = 0;
    bufferLength_ = ReadDirect(buffer_.data(), static_cast<std::int64_t>(buffer_.size()));
    return bufferLength_ > 0;
}

std::int64_t TZFFileStream::Read(void* buffer, std::int64_t count) {
    if (count <= 0) {
        return 0;
    }
    // Goes past the buffer, which stays valid for its own range; only pos_ moves.
    if (count >= BufferSize) {
        const std::int64_t n = ReadDirect(buffer, count);
        pos_ += n;
        return n;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        // With bytes 0 to 65,535 buffered and pos_ at 65,530, a read of 20 copies 6, refills at
        // 65,536 and copies 14. A fill that yields nothing ends the loop with a short count.
        const bool inBuffer = pos_ >= bufferStart_ && pos_ < bufferStart_ + bufferLength_;
        if (!inBuffer && !FillBuffer()) {
            break;
        }
        const std::int64_t offset = pos_ - bufferStart_;
        const std::int64_t n = std::min(count - done, bufferLength_ - offset);
        std::memcpy(out + done, buffer_.data() + offset, static_cast<size_t>(n));
        done += n;
        pos_ += n;
    }
    return done;
}

std::int64_t TZFFileStream::Write(const void* buffer, std::int64_t count) {
    bufferLength_ = 0; // the written range may lie in the buffer
    const std::int64_t done = count > 0 ? file_.WriteAt(buffer, count, pos_) : 0;
    pos_ += done;
    return done;
}

std::int64_t TZFFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    std::int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent) {
        base = pos_;
    } else if (origin == TSeekOrigin::soEnd) {
        base = FileSize();
    }
    // Both tests avoid signed overflow: base is never negative, so adding a negative offset cannot
    // wrap, and the upper limit is checked by subtraction. On a throw pos_ keeps its value.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) {
        throw EStreamError("Seek outside the file");
    }
    pos_ = base + offset;
    return pos_;
}

bool TZFFileStream::SetSize(std::int64_t size) {
    // Bytes cut off must not be served from the buffer afterwards. pos_ stays, so it may lie
    // beyond the new end.
    bufferLength_ = 0;
    return file_.SetSize(size);
}

bool TZFFileStream::Flush() {
    return file_.Flush();
}

bool TZFFileStream::SetLastWriteDosTime(std::uint16_t date, std::uint16_t time) {
    return file_.SetLastWriteDosTime(date, time);
}

bool TZFFileStream::Close() {
    bufferLength_ = 0;
    return file_.Close();
}

platform::TFileHandle TZFFileStream::ReleaseFile() {
    bufferLength_ = 0;
    return std::move(file_);
}
