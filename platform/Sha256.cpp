#include "platform/Sha256.h"

#include "platform/FileHandle.h"

#include <vector>

namespace platform {

std::string HexOf(const TSha256Digest& digest) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

TFileDigest DigestOfFile(std::u16string_view path) {
    // Opened as the archive component opens a package: others may go on
    // reading and writing it meanwhile.
    TFileHandle file(path, TFileAccess::Read, ShareRead | ShareWrite, TFileCreation::OpenExisting);
    // Large pieces: a share is read over the network.
    constexpr std::int64_t Piece = 1 << 20;
    std::vector<char> buffer(static_cast<std::size_t>(Piece));
    TSha256 hash;
    TFileDigest digest;
    for (;;) {
        const std::int64_t got = file.ReadAt(buffer.data(), Piece, digest.Size);
        if (got <= 0) {
            break;
        }
        hash.Update(std::span<const char>(buffer.data(), static_cast<std::size_t>(got)));
        digest.Size += got;
    }
    digest.Sha256 = HexOf(hash.Finish());
    return digest;
}

} // namespace platform
