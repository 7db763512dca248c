#pragma once

// SHA-256 (FIPS 180-4) through the system's well-kept implementation:
// OpenSSL's libcrypto on Linux, CNG (BCrypt) on Windows.
//
//   platform::TSha256 hash;
//   hash.Update(bytes);
//   const std::string hex = platform::HexOf(hash.Finish());

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using TSha256Digest = std::array<std::uint8_t, 32>;

class TSha256 {
public:
    // Throws std::runtime_error when the system offers no SHA-256.
    TSha256();
    ~TSha256();
    TSha256(const TSha256&) = delete;
    TSha256& operator=(const TSha256&) = delete;

    void Update(std::span<const char> bytes);
    // The digest of everything given; the object is used up.
    TSha256Digest Finish();

private:
    struct TState; // Sha256Linux.cpp, Sha256Windows.cpp
    std::unique_ptr<TState> state_;
};

// The digest in lower-case hexadecimal, 64 characters.
std::string HexOf(const TSha256Digest& digest);

// The SHA-256 of a whole file, read in large pieces and shared with other
// readers and writers, in lower-case hexadecimal, with the number of bytes
// read; with pieceSize, also the SHA-256 of each piece of that many bytes
// (the last one shorter), from the same reading. Throws std::system_error
// when the file cannot be opened or read.
struct TFileDigest {
    std::int64_t Size = 0;
    std::string Sha256;
    std::vector<std::string> Pieces{};
};
TFileDigest DigestOfFile(std::u16string_view path, std::int64_t pieceSize = 0);

// The SHA-256 of each piece of pieceSize bytes of the file, computed on up to
// threads threads at once, each reading its own pieces (a whole-file digest
// cannot be shared out: this is what makes a check of a large package cost
// a fraction of reading it). Size is the bytes read; Sha256 stays empty.
TFileDigest PieceDigestsOfFile(std::u16string_view path, std::int64_t pieceSize, unsigned threads);

} // namespace platform
