// Our outcome of extracting every archive of the shared corpus of other
// readers' test files: which items are written (size and CRC-32 of the bytes
// on disk) and which fail with which native error, beside what CPython's
// zipfile reads from the same item. tests/data/corpus-extract.txt holds both;
// where they differ, ExtractDifferences says which of our rules makes it so.
// Nothing may be written outside the destination. Skipped where the corpus is
// absent.
//
// Restating the file: SENDARA_CORPUS_REWRITE=1, and SENDARA_CORPUS_PEER naming
// the output of tests/data/corpus-peer-zipfile.py over the corpus (otherwise
// the peer column is kept).

#include "archive/ItemPaths.h"
#include "archive/StreamIO.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"
#include "platform/FileSystem.h"
#include "tests/common/CaseName.h"
#include "tests/common/Corpus.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
using ziptest::CorpusDir;
using ziptest::CorpusFiles;
using ziptest::HaveCorpus;
using ziptest::TabFields;

// Read to make the parameterised cases and truncated by RewriteOutcomes. The folder is fixed at
// build time, so a rewrite replaces the data file there, not a temporary copy.
const fs::path OutcomesFile = fs::path(SENDARA_TEST_DATA_DIR) / "corpus-extract.txt";

// Reasons shared by several archives.
constexpr const char* OpenedByUs =
    "the reader opens what the peer refuses (directory start from the end record, signatures "
    "unchecked, or a rebuild from local headers; see corpus-open.txt)";
// Such a row has an opening of "fails N" beside a peer that "opens". Items the peer read are kept
// with "none" in our column.
constexpr const char* NotOpenedByUs =
    "the reader does not open it (see corpus-open.txt), so nothing is extracted";
constexpr const char* LocalHeaderUnchecked =
    "only the local header's name and extra-field lengths are read; its signature, name and "
    "sizes are not compared with the central header";
// In the rows this shows as "skipped: encrypted", the text the OnPassword handler of
// TOutcomeRecorder stores.
constexpr const char* EncipheredBlocks =
    "bzip2 or LZMA data (version needed above 10) is read as the component's block layout; its "
    "bytes 22-23 are not 0xFFFF, so it counts as enciphered blocks and the password request, "
    "cancelled here, drops the item";
constexpr const char* OtherMethodFails =
    "a method other than stored and deflated (version needed above 10) is read as the "
    "component's block layout, which the data is not: 8";
constexpr const char* NoFileBelowDestination =
    "a name that is only separators or ends in a backslash without the directory attribute "
    "leaves no file name below the destination: 19";

// Why our outcome differs from what CPython's zipfile reads.
const std::map<std::string, std::string, std::less<>> ExtractDifferences = {
    {"go/comment-truncated.zip",
     "the end record whose comment reaches exactly to the end lists one more item than the peer "
     "sees"},
    {"go/derived/big.zip",
     "a 32-bit size of 0xFFFFFFFF takes the Zip64 value, which is 0 without a Zip64 extra, so "
     "the size check fails: 8"},
    {"go/derived/cve-2021-41772-slash-names.zip", NoFileBelowDestination},
    {"go/derived/issue-10957-short.zip", OpenedByUs},
    {"go/derived/issue-11146-truncated-dd.zip", OpenedByUs},
    {"go/dupdir.zip",
     "the file a/b is written first, so the folder a/b cannot be made for the later items: 20"},
    {"go/readme.notzip", OpenedByUs},
    {"go/test-badbase.zip", OpenedByUs},
    {"go/test-baddirsz.zip", OpenedByUs},
    {"libarchive/test_read_format_zip_7075_utf8_paths.zip", LocalHeaderUnchecked},
    {"libarchive/test_read_format_zip_7z_lzma.zip", EncipheredBlocks},
    {"libarchive/test_read_format_zip_bz2_hang.zip", OpenedByUs},
    {"libarchive/test_read_format_zip_bzip2.zipx", EncipheredBlocks},
    {"libarchive/test_read_format_zip_bzip2_multi.zipx", EncipheredBlocks},
    {"libarchive/test_read_format_zip_encryption_header.zip", OpenedByUs},
    {"libarchive/test_read_format_zip_extra_padding.zip", OpenedByUs},
    {"libarchive/test_read_format_zip_lzma.zipx", EncipheredBlocks},
    {"libarchive/test_read_format_zip_lzma_alone_leak.zipx", OpenedByUs},
    {"libarchive/test_read_format_zip_lzma_multi.zipx", EncipheredBlocks},
    {"libarchive/test_read_format_zip_lzma_stream_end.zipx", EncipheredBlocks},
    {"libarchive/test_read_format_zip_malformed1.zip", OpenedByUs},
    {"libarchive/test_read_format_zip_ppmd8_crash_1.zipx", OpenedByUs},
    {"libarchive/test_read_format_zip_ppmd8_crash_2.zipx", OpenedByUs},
    {"libarchive/test_read_format_zip_uncompressed_size_off_by_4gib.zip",
     "the declared size is compared with the bytes produced on 64 bits; they differ by 4 GiB: 8"},
    {"libarchive/test_read_format_zip_zipx_lzma_oom.zipx", OpenedByUs},
    {"libzip/filename_duplicate_empty.zip", NotOpenedByUs},
    {"libzip/filename_empty.zip", NoFileBelowDestination},
    {"libzip/incons-cdoffset.zip",
     "the directory offset of the end record is not used, so a wrong one does not matter"},
    {"libzip/incons-cdsize-large.zip", OpenedByUs},
    {"libzip/incons-cdsize-small.zip", OpenedByUs},
    {"libzip/incons-central-file-comment-shorter.zip", OpenedByUs},
    {"libzip/incons-central-magic-bad.zip", OpenedByUs},
    {"libzip/incons-central-magic-bad2.zip", OpenedByUs},
    {"libzip/incons-central-size-larger.zip",
     "the central compressed size is taken: the bytes after the data are read as data, and the "
     "item produces more than its declared size: 8"},
    {"libzip/incons-ef-central-size-wrong.zip", OpenedByUs},
    {"libzip/incons-eocd-magic-bad.zip", OpenedByUs},
    {"libzip/incons-file-count-low.zip",
     "the end record's entry count is taken as it stands: the last item is not listed"},
    {"libzip/incons-gap-before-eocd.zip", OpenedByUs},
    {"libzip/incons-local-filename-missing.zip", LocalHeaderUnchecked},
    {"libzip/incons-local-filename.zip", LocalHeaderUnchecked},
    {"libzip/incons-local-magic-bad.zip", LocalHeaderUnchecked},
    {"libzip/incons-trailing-garbage.zip",
     "four or more bytes after the deflate data, inside the compressed size, are taken as the "
     "zlib check value and fail: 8"},
    {"libzip/lzma-no-eos.zip", EncipheredBlocks},
    {"libzip/testbzip2.zip", OtherMethodFails},
    {"libzip/testfile-lzma.zip", EncipheredBlocks},
    {"libzip/testfile-truncated.zip", OpenedByUs},
    {"libzip/zip64-in-archive-comment.zip", NotOpenedByUs},
    {"python/derived/full-overlap.zip",
     "items are not checked for overlapping data: both decode from the same bytes"},
    {"python/exe_with_z64.sfx", NotOpenedByUs},
    {"python/zipdir_backslash.zip", NoFileBelowDestination},
};

// One item as both readers saw it. An item's position in TArchiveRow::Items is its index in the
// outcome file, so rows must stay in directory order.
struct TItemRow {
    std::string Name;
    // "ok SIZE CRC", "folder", "no file", "fails N", "skipped: encrypted", "started" for an item
    // that began and never ended, "ends the run: stream error", or "none" when only the peer has
    // the item.
    std::string Ours;
    // The default lets the recorder push a row of just name and outcome; the peer's result is
    // merged in later by index.
    std::string Peer = "none";
};

// What both readers made of one archive. ExtractOutcome fills in our side alone, so the Peer texts
// of a fresh row are defaults, not results.
struct TArchiveRow {
    std::string Opening; // "opens N" or "fails N"
    std::vector<TItemRow> Items;
    std::string Peer = "opens"; // or "error TYPE"
};

// Keeps a name on one line and in one column of the tab-separated file: a tab in a name becomes
// the four characters \x09. Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
std::string Escaped(std::string_view utf8) {
    std::string out;
    // Unsigned, because as a signed char the bytes from 0x80 up would be negative and pass for
    // control characters.
    for (const unsigned char c : utf8) {
        if (c < 0x20 || c == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// States a file by its length and CRC-32, in the form the peer column uses, so that Agree can
// compare the two as plain text. An empty file gives "ok 0 00000000".
std::string WrittenFile(const fs::path& path) {
    std::error_code error;
    // The error_code overload makes a missing or unreachable path answer false instead of
    // throwing. "no file" therefore means an item that ended without a reported failure but left
    // nothing at the expected path.
    if (!fs::is_regular_file(path, error)) {
        return "no file";
    }
    const std::string bytes = ziptest::ReadFile(path);
    // Room for the longest text: 3 characters, up to 20 digits of a 64-bit size, a space, 8 hex
    // digits and the terminator make 33.
    char text[48];
    std::snprintf(text, sizeof text, "ok %zu %08x", bytes.size(), ziptest::Crc32(bytes));
    return text;
}

// Records the outcome of each item as the run goes.
class TOutcomeRecorder {
public:
    // The handlers capture this, and one also the archiver, so the recorder must neither move nor
    // be destroyed while the archiver extracts.
    TOutcomeRecorder(TZipArchiver& archiver, const fs::path& destination)
        : destination_(destination) {
        // Keeps the output name the archiver announces, since that is where Finished looks for the
        // file. It must arrive between the item's ppStart, which clears it, and its ppEnd.
        archiver.OnExtractFile = [this](TZFBaseArchiver&, std::u16string& name, std::uint32_t&,
                                        const std::string&) { output_ = name; };
        archiver.OnFileProgress = [this, &archiver](TZFBaseArchiver&, const std::u16string& name,
                                                    double, TZFProcessOperation,
                                                    TZFProgressPhase phase, bool&) {
            if (phase == ppStart) {
                // "started" marks an outcome still open. The handlers below replace it, and they
                // need this row to exist because they write to Rows.back().
                Rows.push_back({Escaped(codepages::WideToUtf8(name)), "started"});
                output_.clear();
            } else if (phase == ppEnd && Rows.back().Ours == "started") {
                // Looks at the disk only while nothing else has been recorded: an item already at
                // "fails 8" or "skipped: encrypted" keeps that text when its ppEnd comes.
                Rows.back().Ours = Finished(archiver);
            }
        };
        archiver.OnPassword = [this](TZFBaseArchiver&, const std::u16string&, TAnsiString&,
                                     bool& skip) {
            // No password is offered, so an enciphered item is recorded as skipped and never tried
            // with a wrong key.
            Rows.back().Ours = "skipped: encrypted";
            skip = true;
        };
        archiver.OnProcessFileFailure = [this](TZFBaseArchiver&, const std::u16string&,
                                               TZFProcessOperation, int native, int,
                                               const std::u16string&, TZFAction& action) {
            Rows.back().Ours = "fails " + std::to_string(native);
            // Lets the run go on, so that one failing item does not hide the outcomes of those
            // after it.
            action = fxaIgnore;
        };
    }

    std::vector<TItemRow> Rows;

private:
    // Settles an item that ended without failure or skip. The directory entry tells folders from
    // files; for a file, the bytes on disk decide.
    std::string Finished(const TZipArchiver& archiver) {
        // Each ppStart adds one row, so the newest row belongs to the entry with the same index:
        // with three rows, entry 2. This holds as long as the run visits the entries in directory
        // order and leaves none out.
        const TDirItem& item =
            archiver.DirManager()->Directory.ItemAt(static_cast<int>(Rows.size()) - 1);
        // Some archives mark a folder just by a trailing slash, without the directory attribute.
        // The test for an empty name must come before back().
        if (item.IsDirectory() || (!item.ItemName.empty() && item.ItemName.back() == u'/')) {
            return "folder";
        }
        // The announced name may be absolute or climb upwards; the lookup has to use the confined
        // form to find the file where it was written.
        const std::u16string relative = ConfineToDestination(output_);
        return WrittenFile(fs::path(ToFileSystemPath(destination_.u16string() + u"/", relative)));
    }

    fs::path destination_;
    std::u16string output_;
};

// Extracts one archive into a fresh temporary folder and returns our column of its row. An archive
// that does not open gives a row without items.
TArchiveRow ExtractOutcome(const fs::path& path) {
    TArchiveRow row;
    TZipArchiver archiver;
    archiver.Name = "Archiver";
    archiver.FileName = path.u16string();
    try {
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const EZFException& e) {
        row.Opening = "fails " + std::to_string(e.NativeError());
        return row;
    }
    row.Opening = "opens " + std::to_string(archiver.DirManager()->Directory.Count());
    const ziptest::TempDir dir;
    // Extraction goes one level below the temporary folder, so that anything landing beside "dest"
    // can be noticed afterwards.
    archiver.BaseDir = (dir / "dest").u16string();
    // The mask has to select all entries, names without a dot included, or the row count would no
    // longer match the directory index in Finished.
    archiver.FileMasks.Add(u"*.*");
    TOutcomeRecorder recorder(archiver, dir / "dest");
    try {
        archiver.ExtractFiles();
    } catch (const EStreamError&) {
        // A local header beyond the end of the file ends the run.
        if (recorder.Rows.empty()) {
            // If the error comes before an item has started, a nameless row is added to carry it.
            recorder.Rows.push_back({"", ""});
        }
        // Replaces the outcome of the item that was under way. Later items get no row, so the
        // stated list ends here too.
        recorder.Rows.back().Ours = "ends the run: stream error";
    }
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot be used
        // in a function that returns a row.
        EXPECT_EQ(entry.path().filename(), "dest") << path << " wrote outside its destination";
    }
    row.Items = std::move(recorder.Rows);
    return row;
}

// Entry lines: "PATH<TAB>OPENING<TAB>PEER", then per item
// "<TAB>INDEX<TAB>NAME<TAB>OURS<TAB>PEER".
std::map<std::string, TArchiveRow> ReadOutcomes() {
    std::map<std::string, TArchiveRow> rows;
    for (const auto& [file, outcome] : ziptest::ReadCorpusOutcomes(OutcomesFile)) {
        TArchiveRow& row = rows[file];
        // at() throws on a missing column, so a malformed entry stops the reading instead of
        // passing as an empty outcome.
        row.Opening = outcome.Fields.at(0);
        row.Peer = outcome.Fields.at(1);
        for (const auto& f : outcome.Items) {
            // The fields are index, name, ours and peer. The index is dropped and the position in
            // Items stands for it, which works because RewriteOutcomes writes the items in
            // ascending order.
            if (f.size() == 4) {
                row.Items.push_back({f[1], f[2], f[3]});
            }
        }
    }
    return rows;
}

// A peer listing from corpus-peer-zipfile.py folded into the rows.
void TakePeerListing(const fs::path& listing, std::map<std::string, TArchiveRow>& rows) {
    std::ifstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = TabFields(line);
        TArchiveRow& row = rows[f.at(0)];
        // A "-" in place of an item index marks the result for the archive as a whole: "opens" or
        // an error.
        if (f.at(1) == "-") {
            row.Peer = f.at(2);
            continue;
        }
        const auto index = static_cast<std::size_t>(std::stoul(f[1]));
        if (row.Items.size() <= index) {
            // Makes room for items we do not list. With two rows of ours and a peer index of 3,
            // rows 2 and 3 are added with "none" on our side.
            row.Items.resize(index + 1, TItemRow{"", "none"});
        }
        row.Items[index].Peer = f.at(2);
    }
}

// Two written items must match in size and CRC. Two unwritten ones agree whatever the reasons, so
// "fails 8" beside a peer error or "none" is no difference.
bool Agree(const TItemRow& item) {
    const bool oursWritten = item.Ours.starts_with("ok ");
    const bool peerRead = item.Peer.starts_with("ok ");
    if (item.Ours == "folder") {
        // The peer reads a folder entry as empty data, whose CRC-32 is 0.
        return item.Peer == "ok 0 00000000";
    }
    return oursWritten == peerRead && (!oursWritten || item.Ours == item.Peer);
}

// The count in "opens N" is not compared, since the peer states none. With no items, the opening
// alone decides.
bool RowAgrees(const TArchiveRow& row) {
    return std::all_of(row.Items.begin(), row.Items.end(), Agree) &&
           (row.Opening.starts_with("opens") == (row.Peer == "opens"));
}

// Runs the whole corpus again and restates our column. Archives no longer in the corpus drop out,
// because the new table is built from CorpusFiles.
void RewriteOutcomes() {
    // Has to be read before the file is truncated below: it is the only source of the peer column
    // when no new listing is given.
    std::map<std::string, TArchiveRow> old = ReadOutcomes();
    std::map<std::string, TArchiveRow> rows;
    for (const std::string& file : CorpusFiles()) {
        rows[file] = ExtractOutcome(CorpusDir() / file);
        if (old.contains(file)) {
            rows[file].Peer = old[file].Peer;
            for (std::size_t i = 0; i < old[file].Items.size(); ++i) {
                if (rows[file].Items.size() <= i) {
                    // Brings back an item only the peer has, which a fresh extraction cannot
                    // produce.
                    rows[file].Items.push_back({"", "none"});
                }
                rows[file].Items[i].Peer = old[file].Items[i].Peer;
            }
        }
    }
    if (const char* listing = std::getenv("SENDARA_CORPUS_PEER")) {
        for (auto& [file, row] : rows) {
            // A new listing replaces the old column completely. Without this reset, results it no
            // longer mentions would survive from the earlier file.
            row.Peer = "opens";
            for (TItemRow& item : row.Items) {
                item.Peer = "none";
            }
        }
        TakePeerListing(listing, rows);
    }
    std::ofstream out(OutcomesFile, std::ios::trunc);
    out << "# Outcome of extracting each archive of the shared corpus with our reader, beside\n"
           "# what CPython 3's zipfile reads. PATH <tab> opens N | fails NATIVE <tab> peer,\n"
           "# then per item: <tab> INDEX <tab> NAME <tab> ours <tab> peer; \"ok SIZE CRC\" is\n"
           "# a file written (read) whole. A comment above an entry says why we differ.\n";
    // The map iterates in path order, so rewriting with unchanged outcomes gives the same order of
    // entries and a small diff.
    for (const auto& [file, row] : rows) {
        if (auto reason = ExtractDifferences.find(file); reason != ExtractDifferences.end()) {
            out << "# " << reason->second << "\n";
        }
        out << file << "\t" << row.Opening << "\t" << row.Peer << "\n";
        for (std::size_t i = 0; i < row.Items.size(); ++i) {
            const TItemRow& item = row.Items[i];
            out << "\t" << i << "\t" << item.Name << "\t" << item.Ours << "\t" << item.Peer << "\n";
        }
    }
}

// Copies the map into pairs with a non-const key, the type the fixture takes as its parameter.
std::vector<std::pair<std::string, TArchiveRow>> OutcomeRows() {
    const auto rows = ReadOutcomes();
    return {rows.begin(), rows.end()};
}

// A marker for "either error will do", never a recorded outcome. The test compares with it to
// choose the looser check.
constexpr std::string_view RefusedName = "fails 19 or 20";

// Windows refuses control characters and any of <>"|?* in file names, so
// there an item named with them cannot be written (native error 19) where
// Linux writes it. A name decoded through the code pages gets a '?' for each
// character that Windows-1252 lacks.
std::string OursOnThisSystem(const TItemRow& row) {
    const bool windowsNames = platform::PathSeparator() == u'\\';
    // Escaped() writes a control character as "\x" and two hex digits.
    const std::size_t refused = std::min(row.Name.find("\\x"), row.Name.find_first_of("<>\"|?*"));
    // Only written items change: "a?b.txt" stated as "ok 3 ..." becomes RefusedName on Windows,
    // while a folder or a stated failure stays as it is.
    if (!windowsNames || refused == std::string::npos || !row.Ours.starts_with("ok")) {
        return row.Ours;
    }
    // The output file cannot be created (19), or, when the character lies in
    // a folder of the name, that folder cannot be made (20).
    return std::string(RefusedName);
}

class CorpusExtraction : public testing::TestWithParam<std::pair<std::string, TArchiveRow>> {};

TEST_P(CorpusExtraction, MatchesTheStatedOutcome) {
    // Checked while the case runs, because the cases come from the outcome file and exist even
    // where the corpus does not.
    if (!HaveCorpus()) {
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    }
    const auto& [file, expected] = GetParam();
    const TArchiveRow actual = ExtractOutcome(CorpusDir() / file);
    EXPECT_EQ(actual.Opening, expected.Opening) << file;
    // Walks our items while the loop walks the stated ones. Peer-only rows do not advance it:
    // three stated rows, the last with "none", must leave it at 2.
    std::size_t ours = 0;
    for (const TItemRow& row : expected.Items) {
        if (row.Ours == "none") {
            continue; // an item only the peer sees
        }
        // Has to stop the test, since the lines below index actual.Items with this counter.
        ASSERT_LT(ours, actual.Items.size()) << file;
        EXPECT_EQ(actual.Items[ours].Name, row.Name) << file;
        const std::string stated = OursOnThisSystem(row);
        if (stated == RefusedName) {
            EXPECT_TRUE(actual.Items[ours].Ours == "fails 19" ||
                        actual.Items[ours].Ours == "fails 20")
                << file << " item " << ours << ": " << actual.Items[ours].Ours;
        } else {
            EXPECT_EQ(actual.Items[ours].Ours, stated) << file << " item " << ours;
        }
        ++ours;
    }
    // Catches items we list now that the file does not state.
    EXPECT_EQ(ours, actual.Items.size()) << file;
    // Judges the stated row, not the fresh one, so the names Windows refuses need no reason of
    // their own.
    if (!RowAgrees(expected)) {
        EXPECT_TRUE(ExtractDifferences.contains(file)) << file << ": no reason for the difference";
    }
}

// GoogleTest evaluates the generator while it registers the tests, before any of them runs. A file
// rewritten during a run therefore reaches these cases on the next one.
INSTANTIATE_TEST_SUITE_P(Shared, CorpusExtraction, testing::ValuesIn(OutcomeRows()),
                         [](const auto& info) { return ziptest::CaseName(info.param.first); });

TEST(CorpusExtractionTable, EveryCorpusFileHasAnOutcomeAndEveryReasonAFile) {
    if (!HaveCorpus()) {
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    }
    // Being set is enough, whatever the value. The rewrite comes first so that the checks below
    // judge the new file.
    if (std::getenv("SENDARA_CORPUS_REWRITE") != nullptr) {
        RewriteOutcomes();
    }
    const auto rows = ReadOutcomes();
    for (const std::string& file : CorpusFiles()) {
        EXPECT_TRUE(rows.contains(file)) << "no outcome stated for " << file;
    }
    for (const auto& [file, reason] : ExtractDifferences) {
        EXPECT_TRUE(rows.contains(file)) << "reason for an unknown file " << file;
        // A reason must go once both readers agree. at() throws for an unknown file, which the
        // check above has by then reported by name.
        EXPECT_FALSE(RowAgrees(rows.at(file))) << "a reason where we agree: " << file;
    }
}

} // namespace
