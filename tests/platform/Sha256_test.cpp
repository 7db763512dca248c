// SHA-256 through the system's library, against the standard's vectors, and
// a file's digest whole and by pieces, on one thread or several.
#include "platform/Sha256.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

// Digests a text in one go. The first test holds this helper to published values, so the file test
// can take its results as the expected ones.
std::string Sha256(std::string_view bytes) {
    platform::TSha256 hash;
    hash.Update(bytes);
    return platform::HexOf(hash.Finish());
}

TEST(Sha256, GivesTheStandardsDigests) {
    // FIPS 180-4's examples, and the empty message.
    EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A thousand bytes are 15 blocks of 64 and 40 over, so updates end inside a block and the rest
    // must carry into the next.
    platform::TSha256 million;
    const std::string thousand(1000, 'a');
    for (int i = 0; i < 1000; ++i) {
        million.Update(thousand);
    }
    EXPECT_EQ(platform::HexOf(million.Finish()),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, AFilesPiecesAreTheSameOnOneThreadOrMany) {
    const ziptest::TempDir folder;
    constexpr std::int64_t Piece = 1 << 20;
    // Three full pieces and a last one of 5 bytes.
    std::string bytes(static_cast<std::size_t>(3 * Piece + 5), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // i * 31 alone repeats every 256 bytes, which would make all full pieces equal and hide a
        // mix-up of their order. i / 7919 sets them apart: the second piece starts with 132, the
        // first with 0.
        bytes[i] = static_cast<char>(i * 31 + i / 7919);
    }
    const auto file = folder.Path() / "paquete.zip";
    ziptest::WriteFile(file, bytes);
    std::vector<std::string> expected;
    // substr cuts the last piece to the 5 bytes left.
    for (std::size_t at = 0; at < bytes.size(); at += Piece) {
        expected.push_back(Sha256(std::string_view(bytes).substr(at, Piece)));
    }
    ASSERT_EQ(expected.size(), 4u);

    const platform::TFileDigest whole = platform::DigestOfFile(file.u16string(), Piece);
    EXPECT_EQ(whole.Size, std::ssize(bytes));
    EXPECT_EQ(whole.Sha256, Sha256(bytes));
    EXPECT_EQ(whole.Pieces, expected);
    // One thread, fewer threads than the four pieces, and more.
    for (const unsigned threads : {1u, 3u, 8u}) {
        const platform::TFileDigest pieces =
            platform::PieceDigestsOfFile(file.u16string(), Piece, threads);
        EXPECT_EQ(pieces.Size, std::ssize(bytes));
        EXPECT_EQ(pieces.Pieces, expected) << threads << " threads";
    }
    EXPECT_TRUE(platform::DigestOfFile(file.u16string()).Pieces.empty());
    const auto empty = folder.Path() / "vacío";
    ziptest::WriteFile(empty, "");
    // An empty file has no pieces, rather than one with the empty message's digest.
    EXPECT_TRUE(platform::PieceDigestsOfFile(empty.u16string(), Piece, 4).Pieces.empty());
    EXPECT_THROW(platform::PieceDigestsOfFile((folder.Path() / "none").u16string(), Piece, 4),
                 std::system_error);
}

} // namespace
