// Our outcome of opening every archive of the shared corpus of other readers'
// test files: the items with names, sizes and CRCs, or the native error. The
// expected outcomes are in tests/data/corpus-open.txt; where they differ from
// what the peers expect, PeerDifferences says which rule of our reader makes
// it so. Skipped where the corpus is absent.

#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"

#include "tests/common/CaseName.h"
#include "tests/common/Corpus.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using ziptest::CorpusDir;
using ziptest::CorpusFiles;
using ziptest::HaveCorpus;

// Holds our outcomes only. The peers' expectations appear in it just as comments, so no difference
// can be computed from this file.
const fs::path OutcomesFile = fs::path(SENDARA_TEST_DATA_DIR) / "corpus-open.txt";

// Why our outcome differs from the peers' (their manifests and CPython).
const std::map<std::string, std::string, std::less<>> PeerDifferences = {
    {"go/comment-truncated.zip",
     "the last end record's comment runs past the end, so the earlier one whose comment reaches "
     "exactly to the end is taken; its directory lists both items"},
    {"go/derived/big.zip",
     "a 32-bit size of 0xFFFFFFFF takes the Zip64 value, which is 0 without a Zip64 extra"},
    {"go/derived/baseoffset-plus-overflow.zip",
     "no end record reaches the end of the file and no local header is found: 35"},
    {"go/derived/cve-2021-39293-dirsize-overflow.zip",
     "the directory size points before the file, the rebuild finds no local header: 35"},
    {"go/derived/issue-10956-malformed.zip",
     "a Zip64 locator sits in front of the end record but no Zip64 end record where it points: 40"},
    {"go/derived/issue-10957-short.zip",
     "the central headers run past the end of the file, and the rebuild finds no acceptable local "
     "header"},
    {"go/derived/issue-11146-truncated-dd.zip",
     "the central headers run past the end of the file; the rebuild takes the local header"},
    {"go/derived/issue-12449-not-zip64.zip",
     "the bytes in front of the end record carry the Zip64 locator signature, so a Zip64 end "
     "record is required where they point: 40"},
    {"go/readme.notzip",
     "the end record is cut off, so the directory is rebuilt from the local header"},
    {"go/test-badbase.zip",
     "the directory starts at the end record minus the directory size and signatures are not "
     "checked; prefix detection then corrects the offsets"},
    {"go/test-baddirsz.zip",
     "the directory starts at the end record minus the directory size; central headers are read "
     "without checking their signature"},
    {"go/utf8-osx.zip", "a name without flag bit 11 is decoded through CP850 and CP1252"},
    {"libarchive/test_read_format_zip_7075_utf8_paths.zip",
     "the Info-ZIP Unicode path extra (0x7075) is not read; names go through CP850 and CP1252"},
    {"libarchive/test_read_format_zip_bz2_hang.zip",
     "no end record; the only local header claims more data than the file holds, so the rebuild "
     "keeps no item"},
    {"libarchive/test_read_format_zip_encryption_header.zip",
     "central headers are read without checking their signature"},
    {"libarchive/test_read_format_zip_extra_padding.zip",
     "no end record reaches the end of the file; rebuilt from local headers"},
    {"libarchive/test_read_format_zip_filename_cp866.zip",
     "a name without flag bit 11 is decoded through CP850 and CP1252"},
    {"libarchive/test_read_format_zip_filename_cp932.zip",
     "a name without flag bit 11 is decoded through CP850 and CP1252"},
    {"libarchive/test_read_format_zip_filename_koi8r.zip",
     "a name without flag bit 11 is decoded through CP850 and CP1252"},
    {"libarchive/test_read_format_zip_filename_utf8_ru2.zip",
     "a name without flag bit 11 is decoded through CP850 and CP1252"},
    {"libarchive/test_read_format_zip_lzma_alone_leak.zipx",
     "no end record; rebuilt from the local header"},
    {"libarchive/test_read_format_zip_malformed1.zip",
     "no end record; the local header claims more data than the file holds, so no item is kept"},
    {"libarchive/test_read_format_zip_ppmd8_crash_1.zipx",
     "no end record; rebuilt from the local header"},
    {"libarchive/test_read_format_zip_ppmd8_crash_2.zipx",
     "no end record; rebuilt from the local header"},
    {"libarchive/test_read_format_zip_zipx_lzma_oom.zipx",
     "no end record; rebuilt from the local header"},
    {"libzip/filename_duplicate_empty.zip",
     "an empty name followed by another item is native error 59, in the directory and in the "
     "rebuild alike"},
    {"libzip/incons-cdsize-large.zip",
     "the directory starts at the end record minus the directory size, signatures unchecked"},
    {"libzip/incons-cdsize-small.zip",
     "the directory starts at the end record minus the directory size, signatures unchecked"},
    {"libzip/incons-central-file-comment-shorter.zip",
     "central headers are taken as read; their signatures are not checked"},
    {"libzip/incons-central-magic-bad.zip", "central header signatures are not checked"},
    {"libzip/incons-central-magic-bad2.zip", "central header signatures are not checked"},
    {"libzip/incons-ef-central-size-wrong.zip",
     "an extra sub-field longer than the extra field is cut to what the field holds"},
    {"libzip/incons-eocd-magic-bad.zip", "no end record; rebuilt from the local header"},
    {"libzip/incons-file-count-low.zip", "the end record's entry count is taken as it stands"},
    {"libzip/incons-gap-before-eocd.zip",
     "the directory starts at the end record minus the directory size, signatures unchecked"},
    {"libzip/incons-zip64-checkcons-overflow.zip",
     "the Zip64 size is kept as a signed 64-bit value"},
    {"libzip/test-cp437.zip",
     "names without flag bit 11 are decoded through CP850 and CP1252, not CP437: the box and "
     "Greek characters differ or become \"?\""},
    {"libzip/test-cp437-comment-utf-8.zip",
     "names without flag bit 11 are decoded through CP850 and CP1252, not CP437"},
    {"libzip/test-cp437-fc-utf-8-filename.zip",
     "the Info-ZIP Unicode path extra is not read; the stored UTF-8 bytes go through CP850 and "
     "CP1252"},
    {"libzip/test-utf8-unmarked.zip",
     "UTF-8 bytes without flag bit 11 are decoded through CP850 and CP1252"},
    {"libzip/testfile-truncated.zip", "no end record; rebuilt from the local header"},
    {"libzip/zip64-in-archive-comment.zip",
     "the end record nearest the end of the file wins; the bytes in front of it carry the Zip64 "
     "locator signature but no Zip64 end record is where it points: 40"},
    {"python/exe_with_z64.sfx",
     "the Zip64 locator's offset does not count the stub in front, so the Zip64 end record is not "
     "found there: 40"},
};

// Makes a name fit one tab field and keeps the escaping reversible: a backslash is doubled, so a
// name that really contains \x09 is told apart from one with a tab. The extraction test's function
// of the same name leaves backslashes alone, so the two tables can spell one name differently.
std::string Escaped(std::string_view utf8) {
    std::string out;
    // As unsigned char, UTF-8 bytes from 0x80 up are not mistaken for values below 0x20, which a
    // signed char would make of them.
    for (unsigned char c : utf8) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            // Two digits are always written, so the escape has a fixed length of four characters
            // plus the terminator.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The outcome lines of one archive, as the outcomes file holds them.
std::string Outcome(const fs::path& path) {
    // Only opens the archive and lists its directory; no item is extracted. The text leaves out
    // the path, so that it can be compared with ReadOutcomes and also be written straight after a
    // path.
    TZipArchiver archiver;
    archiver.FileName = path.u16string();
    try {
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const EZFException& e) {
        // Only the native error is kept, not the message. An exception of another type is no
        // outcome and fails the test that called this.
        return "fails\t" + std::to_string(e.NativeError()) + "\n";
    }
    // A reference into the archiver, valid because the archiver lives until the end of the
    // function.
    const TZFDirArray& items = archiver.DirManager()->Directory;
    std::string out = "opens\t" + std::to_string(items.Count()) + "\n";
    for (int i = 0; i < items.Count(); ++i) {
        const TDirItem& item = items.ItemAt(i);
        // Room for three tabs, two 64-bit numbers of at most 20 characters, 8 hex digits, the line
        // feed and the terminator: 53 bytes. The name has no such limit and is therefore appended
        // outside this buffer.
        char fields[96];
        // Sizes are printed signed, so a Zip64 size with its top bit set appears as a negative
        // number. The CRC is padded to 8 digits: 0x1A becomes 0000001a.
        std::snprintf(fields, sizeof fields, "\t%" PRId64 "\t%" PRId64 "\t%08" PRIx32 "\n",
                      item.EffectiveUncompressedSize(), item.EffectiveCompressedSize(), item.Crc32);
        // The leading tab tells an item line from an archive line, which starts with the path.
        out += "\t" + Escaped(codepages::WideToUtf8(item.ItemName)) + fields;
    }
    return out;
}

// Rebuilds a line from its fields, so {"opens", "2"} gives "opens", a tab, "2" and a line feed. No
// fields give a bare line feed.
std::string TabJoined(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i == 0 ? "" : "\t") + fields[i];
    }
    return line + "\n";
}

// file -> expected outcome lines, as Outcome() gives them.
std::map<std::string, std::string> ReadOutcomes() {
    // Puts the parsed table back into the exact text Outcome produces, so one string comparison
    // covers the count, the order and all fields. A change to the format of either function has to
    // be made in both.
    std::map<std::string, std::string> outcomes;
    for (const auto& [file, outcome] : ziptest::ReadCorpusOutcomes(OutcomesFile)) {
        // The reference goes to the string inside the map, so the item lines appended below end up
        // in the result.
        std::string& lines = outcomes[file] = TabJoined(outcome.Fields);
        for (const auto& item : outcome.Items) {
            // The parsed item fields come without the line's leading tab, so it is added again
            // here.
            lines += "\t" + TabJoined(item);
        }
    }
    return outcomes;
}

// SENDARA_CORPUS_REWRITE=1 writes the outcomes file anew from what the reader
// does now, with the reasons above as comments, for review in the diff.
void RewriteOutcomes() {
    // Truncating at once is possible because the old contents are not needed: this table has no
    // peer column to carry over, unlike the extraction table.
    std::ofstream out(OutcomesFile, std::ios::trunc);
    out << "# Outcome of opening each archive of the shared corpus with our reader:\n"
           "# PATH <tab> opens N, then one line per item: name, size, packed size, CRC-32;\n"
           "# or PATH <tab> fails NATIVE-ERROR. A comment above an entry says why we differ\n"
           "# from the peers' expectations.\n";
    for (const std::string& file : CorpusFiles()) {
        // The reason comes from the map in this file, so comments edited by hand in the outcomes
        // file are lost on a rewrite.
        if (auto reason = PeerDifferences.find(file); reason != PeerDifferences.end()) {
            out << "# " << reason->second << "\n";
        }
        // Outcome starts with "opens" or "fails" and ends its last line itself, so only the path
        // and a tab are added.
        out << file << "\t" << Outcome(CorpusDir() / file);
    }
}

// The parameter is the archive's path within the corpus and its expected text.
class CorpusOpen : public testing::TestWithParam<std::pair<std::string, std::string>> {};

// One test for each archive in the table, so a change in the reader shows by name which archives
// it affects.
TEST_P(CorpusOpen, MatchesTheStatedOutcome) {
    if (!HaveCorpus()) {
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    }
    const auto& [file, expected] = GetParam();
    // Stops here when the archive is gone from the corpus, so that it is not reported as a changed
    // outcome of the reader.
    ASSERT_TRUE(fs::exists(CorpusDir() / file)) << file;
    EXPECT_EQ(Outcome(CorpusDir() / file), expected) << file;
}

// Runs even where the corpus is absent, since it needs only the outcomes file; the tests then
// exist and skip themselves.
std::vector<std::pair<std::string, std::string>> OutcomeRows() {
    const auto outcomes = ReadOutcomes();
    return {outcomes.begin(), outcomes.end()};
}

// The parameters are fixed when GoogleTest registers the tests, before a rewrite in the same run
// can change the file. The new outcomes are compared from the next run on.
INSTANTIATE_TEST_SUITE_P(Shared, CorpusOpen, testing::ValuesIn(OutcomeRows()),
                         [](const auto& info) { return ziptest::CaseName(info.param.first); });

// The parameterised tests cover only archives the table names, so this is the check that notices
// one added to the corpus without an outcome.
TEST(CorpusOpenTable, EveryCorpusFileHasAnOutcomeAndEveryReasonAFile) {
    if (!HaveCorpus()) {
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    }
    // The variable only has to exist; its value is not looked at. The extraction test reads the
    // same one, so setting it rewrites both tables when both tests run.
    if (std::getenv("SENDARA_CORPUS_REWRITE") != nullptr) {
        RewriteOutcomes();
    }
    // Must follow the rewrite, so that new archives are already in the table when it is checked.
    const auto outcomes = ReadOutcomes();
    for (const std::string& file : CorpusFiles()) {
        EXPECT_TRUE(outcomes.contains(file)) << "no outcome stated for " << file;
    }
    // Finds reasons whose archive has left the table. Whether a reason is still needed is not
    // tested here, because the table holds no peer results to compare with.
    for (const auto& [file, reason] : PeerDifferences) {
        EXPECT_TRUE(outcomes.contains(file)) << "reason for an unknown file " << file;
    }
}

} // namespace
