// Decoding and verifying one item's data into a stream.

#include "archive/MemoryStream.h"
#include "archive/NullStream.h"
#include "archive/StreamIO.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "support/RunRecorder.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <vector>

namespace {

using archivetest::TRunRecorder;
using ziptest::ZipImage;
using ziptest::ZipItem;
using ziptest::ZipSpec;

// These share an int with the native errors, which are positive in these tests (8, 55), so 0 and
// -1 cannot be mistaken for one.
constexpr int Verified = 0;
constexpr int Skipped = -1;

// One archive on disk, opened by a real component.
class TOpenedArchive {
public:
    // Goes through a real file because the component opens archives by name. An archive that
    // cannot be opened throws out of the constructor and fails the test.
    explicit TOpenedArchive(const std::string& bytes) {
        ziptest::WriteFile(Dir / "archive.zip", bytes);
        Archiver.FileName = (Dir / "archive.zip").u16string();
        Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    }

    // Extracts item index: 0 when it verified, -1 when it was skipped, else
    // the native error.
    int Extract(int index, TStream& into) {
        // Only the component's own exception becomes a number. Others, such as the EReadError of a
        // read beyond the file, pass through to the test.
        try {
            Archiver.ExtractItemToStream(index, into);
        } catch (const EZFException& error) {
            return error.NativeError();
        }
        // A skipped item returns normally, just like a verified one, so this flag has to be asked
        // to tell them apart.
        return Archiver.SkipCurrentItem() ? Skipped : Verified;
    }

    // Declared before Archiver and so destroyed after it: the archive is closed before its folder
    // is removed, which Windows requires.
    ziptest::TempDir Dir;
    TZipArchiver Archiver;
};

// Data is the content the headers describe. Tests that need particular compressed bytes set
// RawData afterwards, so the two can be made to disagree.
ZipItem Item(std::string name, std::string data, std::uint16_t method = 0) {
    ZipItem item;
    item.Name = std::move(name);
    item.Data = std::move(data);
    item.Method = method;
    return item;
}

// With a single item, index 0 and CentralHeaders[0] both refer to it, which the patches of header
// fields below rely on.
ZipImage Single(ZipItem item) {
    ZipSpec layout;
    layout.Items = {std::move(item)};
    return ziptest::BuildZip(layout);
}

// blockSize is the decoded length of a full block and total that of all blocks together: a
// 301-byte block and a 16-byte tail give 301 and 317. With zlibBlocks the caller passes blocks
// already compressed, while both numbers still count decoded bytes.
ziptest::BlockLayout Blocks(std::uint32_t blockSize, std::uint32_t total,
                            std::vector<std::string> blocks, bool zlibBlocks = false) {
    ziptest::BlockLayout layout;
    layout.BlockSize = blockSize;
    layout.TotalLength = total;
    layout.Blocks = std::move(blocks);
    layout.ZlibBlocks = zlibBlocks;
    return layout;
}

// 62 bytes long. It must stay above the case table, whose expected outputs are copied from it
// during initialisation.
const std::string Text = "The quick brown fox jumps over the lazy dog, again and again.\n";

struct TDecodeCase {
    // Also the source of the test's name, so titles must still differ once their spaces and
    // punctuation have become underscores.
    const char* Title;
    // A function and not a finished image, so that an archive is built only when its case runs.
    std::function<ZipImage()> Build;
    int Outcome;
    std::string Written; // what the destination holds afterwards
};

// zlib waits for a four-byte Adler-32 after the deflate data. One to three stray bytes leave it
// incomplete, which is tolerated. Four are compared: 0x5A5A5A5A would need a byte sum of 0x5A5A,
// or 23130, which 62 ASCII characters cannot reach.
ZipImage WithStrayBytes(std::size_t count) {
    ZipItem item = Item("a.txt", Text, 8);
    item.RawData = ziptest::Deflate(Text) + std::string(count, '\x5A');
    return Single(item);
}

// Deflated Text followed by bytes of the caller's choice.
ZipImage DeflatedTextThen(std::string after) {
    ZipItem item = Item("a.txt", Text, 8);
    item.RawData = ziptest::Deflate(Text) + std::move(after);
    return Single(item);
}

// The Adler-32 of Text, most significant byte first, as zlib's check value.
std::string TextCheckValue() {
    // Called with a null buffer, adler32 returns its starting value, 1.
    const uLong adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(Text.data()),
                                static_cast<uInt>(Text.size()));
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The mask keeps one byte per step, since uLong may be 64 bits wide. 0x11E60398 would give
        // 11, E6, 03, 98.
        bytes.push_back(static_cast<char>((adler >> shift) & 0xFF));
    }
    return bytes;
}

// Version 46 is above 10, which sends the item to the block layout instead of the plain stored and
// deflated reading. The headers take size and CRC from data, the item body from layout, and a case
// can let the two disagree.
ZipImage BlockItem(const ziptest::BlockLayout& layout, std::string data) {
    ZipItem item = Item("b.bin", std::move(data), 12);
    item.VersionNeeded = 46;
    item.RawData = ziptest::BlockLayoutData(layout);
    return Single(item);
}

// 301 bytes, the block size in most of the block cases below.
const std::string BlockA = std::string(300, 'a') + "1";
const std::string BlockB = "tail of the data";

// More than three chunks of 1 MiB, and not a multiple of one.
constexpr std::uint32_t SeveralChunks = (7 << 19) + 7;
// 3,670,023 bytes: three full chunks and 524,295 bytes more. As the data hardly compresses, its
// zlib form spans several chunks as well. Built once, on the first call, and shared by the cases.
const std::string& Big() {
    static const std::string big = ziptest::Incompressible(SeveralChunks, 7);
    return big;
}

// A zlib header with the preset-dictionary flag (FDICT) and the dictionary's
// Adler-32, then data: zlib stops and asks for the dictionary, every time.
std::string PresetDictionaryStream() {
    // 0x7820 is 30752, or 992 times 31, so the header passes zlib's check and decoding gets as far
    // as the dictionary request. The length 2 is given explicitly because the bytes are a header,
    // not text.
    return std::string("\x78\x20", 2) + ziptest::Le32(1) + ziptest::Deflate(BlockA);
}

// A failing row may still expect output: bytes are written as they are decoded, and a wrong size
// or checksum shows only at the end. An empty expectation means the item failed before its first
// write.
const TDecodeCase DecodeCases[] = {
    {"stored", [] { return Single(Item("a.txt", Text)); }, Verified, Text},
    {"deflated", [] { return Single(Item("a.txt", Text, 8)); }, Verified, Text},
    // Stray bytes after the deflate data land where zlib waits for its check value.
    {"one stray byte", [] { return WithStrayBytes(1); }, Verified, Text},
    {"two stray bytes", [] { return WithStrayBytes(2); }, Verified, Text},
    {"three stray bytes", [] { return WithStrayBytes(3); }, Verified, Text},
    {"four stray bytes", [] { return WithStrayBytes(4); }, 8, Text},
    {"nine stray bytes", [] { return WithStrayBytes(9); }, 8, Text},
    {"four stray bytes that are the check value", [] { return DeflatedTextThen(TextCheckValue()); },
     Verified, Text},
    {"the check value and one more byte", [] { return DeflatedTextThen(TextCheckValue() + "x"); },
     8, Text},
    {"deflate data cut short",
     [] {
         ZipItem item = Item("a.txt", Text, 8);
         const std::string whole = ziptest::Deflate(Text);
         // Three bytes less take away the end-of-block code and the codes of the last two
         // characters, so 60 of the 62 bytes come out.
         item.RawData = whole.substr(0, whole.size() - 3);
         return Single(item);
     },
     // What zlib could decode of it is written before the item fails.
     8, Text.substr(0, Text.size() - 2)},
    {"deflate data longer than the declared size",
     [] {
         ZipItem item = Item("a.txt", Text, 8);
         // Decodes to 124 bytes where 62 are declared. The surplus is noticed before anything is
         // written.
         item.RawData = ziptest::Deflate(Text + Text);
         return Single(item);
     },
     8, ""},
    {"deflate data shorter than the declared size",
     [] {
         ZipImage image = DeflatedTextThen("");
         const auto longer = static_cast<std::uint32_t>(Text.size() + 1);
         // Declares 63 bytes for data that yields 62. Only the central size is patched, so the
         // checksum still fits and the size alone fails the item.
         image.Put32(image.CentralHeaders[0] + ziptest::central::UncompressedSize, longer);
         return image;
     },
     8, Text},
    {"local name longer than the central one",
     [] {
         ZipItem item = Item("a.txt", Text, 8);
         // The data starts after the lengths the local header gives: 30 + 28 + 7 = 65 bytes in.
         // Counting with the central name of 5 bytes would start at 35, inside the local name.
         item.LocalName = "a-much-longer-local-name.txt";
         item.LocalExtra = ziptest::ExtraField(0x7075, "xyz");
         return Single(item);
     },
     Verified, Text},
    {"data descriptor with zeros in the local header",
     [] {
         ZipItem item = Item("a.txt", Text, 8);
         // With zeros in the local header, size and CRC have to be taken from the central one.
         item.DataDescriptor = true;
         return Single(item);
     },
     Verified, Text},
    {"data reaching into the central directory",
     [] {
         ZipImage image = Single(Item("a.txt", Text));
         const auto longer = static_cast<std::uint32_t>(Text.size() + 100);
         // Both sizes are raised to 162, so they still match each other as a stored item's must.
         // The expected output ends with Text: no byte of the directory may be handed out as data.
         image.Put32(image.CentralHeaders[0] + ziptest::central::CompressedSize, longer);
         image.Put32(image.CentralHeaders[0] + ziptest::central::UncompressedSize, longer);
         return image;
     },
     8, Text},
    {"empty stored item", [] { return Single(Item("e", "")); }, Verified, ""},
    {"empty deflated item without data",
     [] {
         ZipItem item = Item("e", "", 8);
         // Deflating nothing still gives a short stream, so zero compressed bytes are a case of
         // their own, in which zlib has no end to reach.
         item.RawData = "";
         return Single(item);
     },
     Verified, ""},
    {"crc mismatch",
     [] {
         ZipImage image = Single(Item("a.txt", Text, 8));
         // All the data is decoded and written before the checksum can be compared, hence the full
         // output beside the failure.
         image.Put32(image.CentralHeaders[0] + ziptest::central::Crc, 0x12345678);
         return image;
     },
     8, Text},
    {"damaged deflate data",
     [] {
         ZipItem item = Item("a.txt", Text, 8);
         // The low three bits of 0xFF announce a last block of the reserved type 3, which zlib
         // rejects before it produces a byte.
         item.RawData = std::string("\xFF\xFF\xFF\xFF", 4) + ziptest::Deflate(Text);
         return Single(item);
     },
     8, ""},
    {"method 6 with version 10",
     [] {
         ZipItem item = Item("a.txt", Text, 6);
         item.VersionNeeded = 10;
         return Single(item);
     },
     8, ""},
    {"stored blocks",
     [] {
         return BlockItem(Blocks(301, 301 + BlockB.size(), {BlockA, BlockB}), BlockA + BlockB);
     },
     Verified, BlockA + BlockB},
    {"zlib blocks",
     [] {
         return BlockItem(Blocks(301, 301 + BlockB.size(),
                                 {ziptest::ZlibStream(BlockA), ziptest::ZlibStream(BlockB)}, true),
                          BlockA + BlockB);
     },
     Verified, BlockA + BlockB},
    {"zlib blocks with byte 20 set",
     [] {
         ziptest::BlockLayout layout = Blocks(301, 301, {ziptest::ZlibStream(BlockA)}, true);
         layout.Byte20 = 1;
         return BlockItem(layout, BlockA);
     },
     8, ""},
    {"stored block shorter than expected",
     [] {
         // The first block holds 301 bytes where 400 are expected, and none of them is written.
         return BlockItem(Blocks(400, 417, {BlockA, BlockB}), BlockA + BlockB);
     },
     8, ""},
    // zlib answers that are neither progress nor the stream's end fail the
    // item instead of being asked again.
    {"zlib block asking for a preset dictionary",
     [] { return BlockItem(Blocks(301, 301, {PresetDictionaryStream()}, true), BlockA); }, 8, ""},
    {"zlib block with input left after its end",
     [] {
         // The block decodes completely and its 301 bytes are written; the four bytes still unread
         // then fail the item.
         return BlockItem(Blocks(301, 301, {ziptest::ZlibStream(BlockA) + "left"}, true), BlockA);
     },
     8, BlockA},
    {"no blocks at all", [] { return BlockItem(Blocks(0, 0, {}), ""); }, Verified, ""},
    // Blocks of more than a chunk are read and decoded a chunk at a time.
    {"stored block of several chunks",
     [] {
         return BlockItem(Blocks(SeveralChunks, SeveralChunks + BlockB.size(), {Big(), BlockB}),
                          Big() + BlockB);
     },
     Verified, Big() + BlockB},
    {"zlib block of several chunks",
     [] {
         return BlockItem(Blocks(SeveralChunks, SeveralChunks + BlockB.size(),
                                 {ziptest::ZlibStream(Big()), ziptest::ZlibStream(BlockB)}, true),
                          Big() + BlockB);
     },
     Verified, Big() + BlockB},
    {"zlib block whose stream ends chunks before the block",
     [] {
         // The stream ends within the first chunk and 2 MiB of other bytes follow, so the leftover
         // is not all in the buffer when the end is met.
         return BlockItem(Blocks(301, 301,
                                 {ziptest::ZlibStream(BlockA) + ziptest::Incompressible(1 << 21)},
                                 true),
                          BlockA);
     },
     8, BlockA},
    {"stored block of several chunks beyond the declared size",
     [] {
         // The headers declare 1,048,576 bytes and the layout 3,670,023. The mismatch fails the
         // item before its first chunk is written.
         return BlockItem(Blocks(SeveralChunks, SeveralChunks, {Big()}), Big().substr(0, 1 << 20));
     },
     8, ""},
    {"empty zlib block", [] { return BlockItem(Blocks(0, 0, {""}, true), ""); }, 8, ""},
    {"empty stored block at the end",
     [] {
         // The 301 bytes are complete before the empty block, which adds nothing and is accepted.
         // An empty zlib block, as above, fails because it holds no stream.
         return BlockItem(Blocks(301, 301, {BlockA, ""}), BlockA);
     },
     Verified, BlockA},
    {"ordinary data of method 12",
     [] {
         // Filling with 0xFF puts 0xFFFF in bytes 22 and 23, which the reader takes as "not
         // enciphered". The item thus fails as data, with 8, instead of asking for a password.
         ZipItem item = Item("b.bin", std::string(200, '\xFF'), 12);
         item.VersionNeeded = 46;
         return Single(item);
     },
     8, ""},
};

// Only the TEST_P below uses this fixture. The plain TEST cases share the suite name but derive
// from testing::Test and have no parameter.
class DecodingTest : public testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodingTest, VerifiesOrFailsAsTheDataSays) {
    const TDecodeCase& c = GetParam();
    const ZipImage image = c.Build();
    TOpenedArchive archive(image.Bytes);
    TMemoryStream output;
    EXPECT_EQ(archive.Extract(0, output), c.Outcome);
    // Compared for failing items too, which pins down how much of a bad item reaches the
    // destination.
    EXPECT_EQ(output.Data(), c.Written);
}

INSTANTIATE_TEST_SUITE_P(Items, DecodingTest, testing::ValuesIn(DecodeCases),
                         [](const testing::TestParamInfo<TDecodeCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.Title)) {
                                 // GoogleTest accepts only letters, digits and underscores here:
                                 // "crc mismatch" becomes "crc_mismatch". The cast is needed
                                 // because isalnum is undefined for negative values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(DecodingTest, Deflate64IsRefusedEvenWhenDamagedItemsAreWanted) {
    ZipItem item = Item("a.txt", Text, 9);
    item.RawData = ziptest::Deflate(Text);
    TOpenedArchive archive(Single(item).Bytes);
    // The name is set, yet the message expected below carries no "Archiver:" prefix, unlike the
    // one for an index out of bounds.
    archive.Archiver.Name = "Archiver";
    archive.Archiver.ExtractCorruptedFiles = true;
    TMemoryStream output;
    try {
        // Called directly, because Extract would reduce the exception to its number and the
        // message is part of the check.
        archive.Archiver.ExtractItemToStream(0, output);
        FAIL() << "method 9 decoded";
    } catch (const EZFException& error) {
        EXPECT_EQ(error.NativeError(), 55);
        EXPECT_STREQ(error.what(),
                     "Deflate64 compression method is not supported - Native error: 00055");
    }
}

TEST(DecodingTest, AnUnknownOldMethodFailsWithoutReadingData) {
    ZipItem item = Item("a.txt", Text, 6);
    item.VersionNeeded = 10;
    TOpenedArchive archive(Single(item).Bytes);
    // Attached after opening, so whatever it records comes from the extraction alone.
    TRunRecorder recorder(archive.Archiver);
    TMemoryStream output;
    EXPECT_EQ(archive.Extract(0, output), 8);
    EXPECT_TRUE(recorder.Events.empty());
}

TEST(DecodingTest, DamagedItemsAreKeptWhenAskedFor) {
    ZipImage image = Single(Item("a.txt", Text, 8));
    image.Put32(image.CentralHeaders[0] + ziptest::central::Crc, 0x12345678);
    TOpenedArchive archive(image.Bytes);
    // The same image fails with 8 in the table above. Here Verified means no more than that the
    // call returned without an error or a skip.
    archive.Archiver.ExtractCorruptedFiles = true;
    TMemoryStream output;
    EXPECT_EQ(archive.Extract(0, output), Verified);
    EXPECT_EQ(output.Data(), Text);
}

TEST(DecodingTest, EncipheredBlocksAskForAPasswordAndCannotBeRead) {
    ziptest::BlockLayout layout = Blocks(301, 301, {BlockA});
    // Any value other than 0xFFFF marks the blocks as enciphered.
    layout.Cipher = 0x0001;
    const ZipImage image = BlockItem(layout, BlockA);
    for (const bool answered : {false, true}) {
        // Opened anew for both answers, so that neither a password nor a skip carries over from
        // the first turn.
        TOpenedArchive archive(image.Bytes);
        TRunRecorder recorder(archive.Archiver);
        recorder.PasswordAnswer = [answered](TAnsiString& password) {
            password = "secret"_ansi;
            return answered;
        };
        TMemoryStream output;
        // Declining skips the item; an answer lets it go on and fail with 8. Either way the
        // question is asked once, with no second attempt.
        EXPECT_EQ(archive.Extract(0, output), answered ? 8 : Skipped);
        EXPECT_EQ(recorder.Of("password").size(), 1u);
    }
}

TEST(DecodingTest, AnItemInflatingFarBeyondItsDeclaredSizeStopsEarly) {
    const std::string huge(100 * 1048576, '\0');
    ZipItem item = Item("bomb.bin", std::string(1024, '\0'), 8);
    // 100 MiB of zeros deflate about a thousandfold, so the archive stays small while the headers
    // declare 1024 bytes.
    item.RawData = ziptest::Deflate(huge);
    TOpenedArchive archive(Single(item).Bytes);
    TMemoryStream output;
    EXPECT_EQ(archive.Extract(0, output), 8);
    // The destination may hold at most the declared size; without that limit a small archive could
    // fill memory or disk.
    EXPECT_LE(output.Data().size(), 1024u);
}

TEST(DecodingTest, AnIndexOutsideTheDirectoryIsRefused) {
    TOpenedArchive archive(Single(Item("a.txt", Text)).Bytes);
    archive.Archiver.Name = "Archiver";
    TNullStream sink;
    // With one item the valid index is 0, so these are its nearest neighbours on both sides.
    for (const int index : {-1, 1}) {
        try {
            archive.Archiver.ExtractItemToStream(index, sink);
            FAIL() << index;
        } catch (const EZFException& error) {
            EXPECT_STREQ(error.what(), "Archiver: Index out of bounds - Native error: 00016");
        }
    }
    // A refused index must leave the archive usable for the next call.
    EXPECT_EQ(archive.Extract(0, sink), Verified);
}

TEST(DecodingTest, ALocalHeaderBeyondTheFileIsAStreamError) {
    ZipImage image = Single(Item("a.txt", Text));
    // Far beyond the end of this small file. Only the central header is changed, so opening still
    // succeeds and the error comes when the item is read.
    image.Put32(image.CentralHeaders[0] + ziptest::central::LocalHeaderOffset, 0x00FFFFFF);
    TOpenedArchive archive(image.Bytes);
    TNullStream sink;
    try {
        archive.Archiver.ExtractItemToStream(0, sink);
        FAIL() << "no exception";
    } catch (const EReadError& error) {
        EXPECT_STREQ(error.what(), "Erreur de lecture du flux");
    }
}

} // namespace

namespace {

// Bytes that deflate only a little, so an item of a few MiB takes several chunks.
std::string Varied(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        // The arithmetic wraps modulo 2^32, so a seed gives the same bytes on all platforms. From
        // seed 1 the first state is 1103527590; shifted right by 16 it is 16838, whose remainder
        // by 16 is 6, so the first byte is 'g'.
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>('a' + (seed >> 16) % 16);
    }
    return bytes;
}

} // namespace

// Decoding keeps its buffers and zlib streams from item to item; an item
// decoded by a progress handler while another is half decoded must not share
// them, or each would write into the other's data.
TEST(DecodingTest, AnItemDecodedFromAProgressHandlerLeavesTheOuterItemIntact) {
    // Long enough to be still undecoded in part when the handler steps in after the first chunk.
    const std::string outer = Varied(3 << 20, 1);
    const std::string inner = Varied(200000, 2);
    ZipSpec layout;
    layout.Items = {Item("outer.txt", outer, 8), Item("inner.txt", inner, 8)};
    TOpenedArchive archive(ziptest::BuildZip(layout).Bytes);
    TMemoryStream innerOutput;
    // 1 stands for "not run yet", which neither Verified (0) nor Skipped (-1) can be mistaken for.
    int innerOutcome = 1;
    int progressTurns = 0;
    archive.Archiver.OnFileProgress = [&](TZFBaseArchiver&, const std::u16string&, double percent,
                                          TZFProcessOperation, TZFProgressPhase phase, bool&) {
        ++progressTurns;
        // A percentage above 0 means the outer item has a chunk behind it. It also prevents
        // recursion: the inner item calls this handler while innerOutcome is still 1, but being
        // under 1 MiB it reports only 0 percent.
        if (phase == ppProcess && percent > 0 && innerOutcome == 1) {
            innerOutcome = archive.Extract(1, innerOutput);
        }
    };
    TMemoryStream outerOutput;
    EXPECT_EQ(archive.Extract(0, outerOutput), Verified);
    ASSERT_EQ(innerOutcome, Verified)
        << "the handler never ran mid-item (" << progressTurns << " progress events)";
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of text on failure.
    EXPECT_TRUE(outerOutput.Data() == outer);
    EXPECT_TRUE(innerOutput.Data() == inner);
    // And the next item after the nested one decodes from a clean stream.
    TMemoryStream again;
    archive.Archiver.OnFileProgress = nullptr;
    EXPECT_EQ(archive.Extract(1, again), Verified);
    EXPECT_TRUE(again.Data() == inner);
}

namespace {

struct TCadenceCase {
    const char* Name;
    std::string Data;
    std::uint16_t Method;
    // The compressed size that puts the item on its road.
    std::size_t AtLeast;
    // AtLeast is exclusive and this bound inclusive: the test asserts AtLeast < compressed size <=
    // AtMost.
    std::size_t AtMost;
};

// The file progress of one item: every ppProcess percentage, in order.
std::vector<double> ProcessPercents(TOpenedArchive& archive, TStream& into) {
    std::vector<double> percents;
    archive.Archiver.OnFileProgress = [&](TZFBaseArchiver&, const std::u16string&, double percent,
                                          TZFProcessOperation, TZFProgressPhase phase, bool&) {
        if (phase == ppProcess) {
            percents.push_back(percent);
        }
    };
    EXPECT_EQ(archive.Extract(0, into), Verified);
    return percents;
}

} // namespace

// However an item is decoded (stored, inflated whole after one chunk or after
// several, or inflated by zlib chunk by chunk), progress comes before each
// 1 MiB of compressed data, so a window's bar moves alike for every item.
TEST(DecodingTest, ProgressComesBeforeEachMebibyteOfDataWhateverTheDecoding) {
    constexpr std::size_t MiB = 1048576;
    const TCadenceCase cases[] = {
        {"stored", Varied(2 * MiB + 10, 3), 0, 2 * MiB, 3 * MiB},
        {"deflated, one chunk", Varied(MiB, 4), 8, 0, MiB},
        {"deflated, held whole over several chunks", Varied(5 * MiB, 5), 8, 2 * MiB, 4 * MiB},
        {"deflated, too large to hold whole", ziptest::Incompressible(6 * MiB, 6), 8, 5 * MiB,
         7 * MiB},
    };
    for (const TCadenceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ZipImage image = Single(Item("item.bin", c.Data, c.Method));
        // Computed apart from the archive, so it has to match how BuildZip compresses Data; the
        // expected percentages depend on it.
        const std::size_t compressed =
            c.Method == 0 ? c.Data.size() : ziptest::Deflate(c.Data).size();
        // Should the data deflate to another size, for instance with another zlib, the case stops
        // here instead of quietly testing a different road.
        ASSERT_GT(compressed, c.AtLeast);
        ASSERT_LE(compressed, c.AtMost);
        TOpenedArchive archive(image.Bytes);
        TMemoryStream output;
        const std::vector<double> percents = ProcessPercents(archive, output);
        EXPECT_TRUE(output.Data() == c.Data);
        std::vector<double> expected;
        // Progress comes before a chunk, so there is none at 100 percent. The stored item of
        // 2,097,162 bytes gives three values: 0, about 49.9998 and about 99.9995.
        for (std::size_t done = 0; done < compressed; done += MiB) {
            expected.push_back(100.0 * static_cast<double>(done) / static_cast<double>(compressed));
        }
        ASSERT_EQ(percents.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(percents[i], expected[i], 1e-9) << i;
        }
    }
}
