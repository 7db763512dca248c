/*
 * Hashes files with SHA-256 and gives the digests as lowercase hex. DigestOfFile reads once from
 * start to end, feeding each block to the whole-file hash and to the hash of the current piece.
 * PieceDigestsOfFile computes piece digests only and never assigns Sha256: its threads take piece
 * indexes from a shared counter, each reading through a file handle of its own. Both cut pieces at
 * multiples of pieceSize, the last one being shorter where the size is no multiple.
 */
#include "platform/Sha256.h"

#include "platform/FileHandle.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

std::string HexOf(const TSha256Digest& digest) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // High half first, so byte 0x0A gives "0a".
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

namespace {

// Opened as the archive component opens a package: others may go on reading
// and writing it meanwhile.
TFileHandle OpenShared(std::u16string_view path) {
    return TFileHandle(path, TFileAccess::Read, ShareRead | ShareWrite,
                       TFileCreation::OpenExisting);
}

// Large reads: a share is read over the network.
constexpr std::int64_t ReadSize = 1 << 20;

} // namespace

TFileDigest DigestOfFile(std::u16string_view path, std::int64_t pieceSize) {
    TFileHandle file = OpenShared(path);
    std::vector<char> buffer(static_cast<std::size_t>(ReadSize));
    TSha256 whole;
    std::optional<TSha256> piece;
    std::int64_t inPiece = 0;
    TFileDigest digest;
    // digest.Size doubles as the read offset, so it grows only once the block is hashed.
    for (;;) {
        const std::int64_t got = file.ReadAt(buffer.data(), ReadSize, digest.Size);
        if (got <= 0) {
            break;
        }
        std::span<const char> bytes(buffer.data(), static_cast<std::size_t>(got));
        whole.Update(bytes);
        // A piece may span blocks and a block may hold several pieces: with pieceSize 4, a 10-byte
        // block gives 4, 4 and 2, the last staying open for the next read. A pieceSize of 0 skips
        // pieces.
        while (pieceSize > 0 && !bytes.empty()) {
            if (!piece) {
                piece.emplace();
            }
            const auto take = static_cast<std::size_t>(
                std::min<std::int64_t>(pieceSize - inPiece, std::ssize(bytes)));
            piece->Update(bytes.first(take));
            bytes = bytes.subspan(take);
            inPiece += static_cast<std::int64_t>(take);
            if (inPiece == pieceSize) {
                digest.Pieces.push_back(HexOf(piece->Finish()));
                piece.reset();
                inPiece = 0;
            }
        }
        digest.Size += got;
    }
    // Set only when bytes follow the last full piece, so an exact multiple adds no empty digest.
    if (piece) {
        digest.Pieces.push_back(HexOf(piece->Finish()));
    }
    digest.Sha256 = HexOf(whole.Finish());
    return digest;
}

TFileDigest PieceDigestsOfFile(std::u16string_view path, std::int64_t pieceSize, unsigned threads) {
    const std::int64_t size = [&] {
        const TFileHandle file = OpenShared(path);
        return file.Size();
    }();
    // Rounds up: 10 bytes in pieces of 4 give (10 + 3) / 4 = 3. pieceSize must be above zero
    // unless the file is empty.
    const std::int64_t count = size == 0 ? 0 : (size + pieceSize - 1) / pieceSize;
    TFileDigest digest;
    digest.Size = size;
    digest.Pieces.resize(static_cast<std::size_t>(count));
    std::atomic<std::int64_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        try {
            TFileHandle file = OpenShared(path);
            std::vector<char> buffer(static_cast<std::size_t>(std::min(pieceSize, ReadSize)));
            for (std::int64_t index = next++; index < count; index = next++) {
                TSha256 hash;
                const std::int64_t begin = index * pieceSize;
                const std::int64_t end = std::min(size, begin + pieceSize);
                for (std::int64_t at = begin; at < end;) {
                    const std::int64_t got = file.ReadAt(
                        buffer.data(), std::min<std::int64_t>(std::ssize(buffer), end - at), at);
                    if (got <= 0) {
                        throw std::system_error(std::make_error_code(std::errc::io_error),
                                                "the file ended early");
                    }
                    hash.Update(
                        std::span<const char>(buffer.data(), static_cast<std::size_t>(got)));
                    at += got;
                }
                // Each index goes to one thread and Pieces is sized beforehand, so this write
                // needs no lock.
                digest.Pieces[static_cast<std::size_t>(index)] = HexOf(hash.Finish());
            }
        } catch (...) {
            const std::lock_guard held(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
            // Keeps the other threads from taking further pieces; those already begun run on.
            next = count;
        }
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because the calling thread works too: 8 threads for 3 pieces make 2 helpers.
    for (unsigned i = 1; i < std::max(1u, threads) && i < count; ++i) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return digest;
}

} // namespace platform
