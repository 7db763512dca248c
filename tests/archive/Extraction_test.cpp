// The extraction run: events, output paths, folders, overwrite decisions,
// failures and their answers, times and attributes.

#include "platform/CodePages.h"
#include "platform/DosDateTime.h"
#include "platform/FileSystem.h"
#include "support/ExtractionFixture.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using archivetest::FileItem;
using archivetest::FolderItem;
using archivetest::TExtraction;
using ziptest::ZipItem;
using Lines = std::vector<std::string>;

const std::string Text = "Sendara 23_24\r\n";

TEST(ExtractionRunTest, FiresEveryEventInOrderWithItsValues) {
    TExtraction run({FileItem("a.txt", Text), FolderItem("docs/")});
    run.Run();
    // The folder is stored as "docs/" but reported as "docs\", since events use backslashes
    // whatever the platform. It has start, extract and end events but no process lines, as it has
    // no data to read, and it still counts as processed.
    EXPECT_EQ(run.Trace(), (Lines{"overall start 0.0", "confirm a.txt", "file start 0.0 a.txt",
                                  "extract a.txt", "file process 0.0 a.txt", "overall process 0.0",
                                  "file end 100.0 a.txt", "confirm docs\\", "file start 0.0 docs\\",
                                  "extract docs\\", "file end 100.0 docs\\", "overall end 100.0"}));
    EXPECT_EQ(run.Output("a.txt"), Text);
    EXPECT_TRUE(std::filesystem::is_directory(run.Out() / "docs"));
    EXPECT_EQ(run.Archiver.ProcessedCount(), 2);
    EXPECT_EQ(run.Archiver.SelectedCount(), 2);
}

TEST(ExtractionRunTest, ReadsAThreeMebibyteStoredItemInThreeChunks) {
    const std::string big = ziptest::Incompressible(3 * 1048576);
    TExtraction run({FileItem("small.txt", Text), FileItem("big.bin", big)});
    run.Run();
    Lines progress;
    for (const std::string& line : run.Trace()) {
        // The word occurs in both the file and the overall progress lines, so their interleaving
        // is checked as well.
        if (line.find("process") != std::string::npos) {
            progress.push_back(line);
        }
    }
    // The overall value counts the item already done: (share + 1) / 2.
    EXPECT_EQ(progress, (Lines{"file process 0.0 small.txt", "overall process 0.0",
                               "file process 0.0 big.bin", "overall process 50.0",
                               "file process 33.3 big.bin", "overall process 66.7",
                               "file process 66.7 big.bin", "overall process 83.3"}));
    EXPECT_EQ(run.Output("big.bin"), big);
}

TEST(ExtractionRunTest, AnEmptyItemHasNoProcessEvents) {
    TExtraction run({FileItem("empty.txt", "")});
    run.Run();
    EXPECT_EQ(run.Trace(),
              (Lines{"overall start 0.0", "confirm empty.txt", "file start 0.0 empty.txt",
                     "extract empty.txt", "file end 100.0 empty.txt", "overall end 100.0"}));
    // An empty string here means the file exists with no content; a file that was not created
    // would read as "<missing>".
    EXPECT_EQ(run.Output("empty.txt"), "");
}

TEST(ExtractionRunTest, AnEmptyFileOfADamagedArchiveComesOutAsAFile) {
    ziptest::ZipSpec layout;
    // An empty file and a folder both have no data, and local headers hold no file attributes, so
    // after the rebuild the name has to tell them apart. The a.txt at the end shows that the items
    // after them are still found.
    layout.Items = {FileItem("empty.txt", ""), FolderItem("docs/"), FileItem("a.txt", Text)};
    layout.WriteEndRecord = false; // the directory is rebuilt from local headers
    TExtraction run(ziptest::BuildZip(layout).Bytes);
    run.Run();
    EXPECT_TRUE(std::filesystem::is_regular_file(run.Out() / "empty.txt"));
    EXPECT_EQ(run.Output("empty.txt"), "");
    EXPECT_TRUE(std::filesystem::is_directory(run.Out() / "docs"));
    EXPECT_EQ(run.Output("a.txt"), Text);
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
}

struct TPathCase {
    const char* Stored;
    const char* Written; // below the destination
};

// Parent steps are dropped, not resolved: "docs/./../../x/evil.txt" keeps docs and gives
// "docs/x/evil.txt", where resolving would climb out of it. A drive prefix and leading separators
// vanish as well, while the server and share of a network path turn into plain folders.
// Backslashes separate folders just as slashes do.
constexpr TPathCase PathCases[] = {
    {"../evil.txt", "evil.txt"},  {"..\\..\\evil.txt", "evil.txt"},
    {"C:\\evil.txt", "evil.txt"}, {"\\\\server\\share\\evil.txt", "server/share/evil.txt"},
    {"/etc/evil", "etc/evil"},    {"docs/./../../x/evil.txt", "docs/x/evil.txt"},
};

class OutputPathTest : public testing::TestWithParam<TPathCase> {};

TEST_P(OutputPathTest, EveryOutputStaysBelowTheDestination) {
    TExtraction run({FileItem(GetParam().Stored, Text)});
    run.Run();
    EXPECT_EQ(run.Output(GetParam().Written), Text);
    // Finding the file in the right place is not enough, so the whole tree is searched for
    // anything written beside the destination.
    for (const std::string& path : run.Tree()) {
        EXPECT_TRUE(path == "archive.zip" || path.starts_with("out")) << path;
    }
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
}

// Without a name generator the cases are numbered in table order from 0, so inserting a row in the
// middle renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(Names, OutputPathTest, testing::ValuesIn(PathCases));

TEST(ExtractionRunTest, DirectoryEntriesMakeOnlyTheirFolders) {
    // The second argument sets the attributes. "plain/" lacks the directory attribute, yet its
    // trailing slash is enough to make it a folder.
    TExtraction run({FolderItem("docs/"), FolderItem("plain/", 0x20), FolderItem("back\\", 0x20),
                     FolderItem("attr", 0x10)});
    run.Run();
    // "back\" has no directory attribute and does not end in "/": its folder
    // is made, then no file can be created at a path ending in a separator.
    EXPECT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{19}));
    // "attr" carries the directory attribute but no separator: it has no
    // folder part, so it makes no folder of its own.
    EXPECT_EQ(run.Tree(), (Lines{"archive.zip", "out", "out/back", "out/docs", "out/plain"}));
    // The three are "docs/", "plain/" and "attr", which counts although it leaves nothing on disk;
    // the failed "back\" does not.
    EXPECT_EQ(run.Archiver.ProcessedCount(), 3);
}

TEST(ExtractionRunTest, AnEmptyNameFailsNamingTheDestination) {
    // Last in the archive: an empty name before another item cannot be read.
    TExtraction run({FileItem("next.txt", Text), FileItem("", Text)});
    run.Run();
    ASSERT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{19}));
    // The output path is the destination, a separator and the item's name. With an empty name it
    // ends at the separator, and so does the path in the message.
    const std::u16string message = u"Archiver: Cannot create file \"" + run.Out().u16string() +
                                   platform::PathSeparator() + u"\" - Native error: 00019";
    EXPECT_EQ(run.Recorder.Of("failure")[0].Message, message);
    EXPECT_EQ(run.Output("next.txt"), Text);
}

TEST(ExtractionRunTest, AFolderThatCannotBeMadeFailsTheItem) {
    TExtraction run({FileItem("docs/a.txt", Text)});
    std::filesystem::create_directories(run.Out());
    // A regular file takes the name the folder needs. The item then fails with error 20 for the
    // directory, before the file itself is tried, which would give 19.
    ziptest::WriteFile(run.Out() / "docs", "a file in the way");
    run.Run();
    ASSERT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{20}));
    const std::u16string separator(1, platform::PathSeparator());
    const std::u16string message = u"Archiver: Cannot create directory \"" + run.Out().u16string() +
                                   separator + u"docs" + separator + u"\" - Native error: 00020";
    EXPECT_EQ(run.Recorder.Of("failure")[0].Message, message);
}

// The folder part "a/b" is discarded and the last part of the name is kept, so items from
// different folders can meet at the same output path.
TEST(ExtractionRunTest, WithoutCreateDirsItemsLandInTheDestinationItself) {
    TExtraction run({FileItem("a/b/c.txt", Text)});
    run.Archiver.Options.CreateDirs = false;
    std::filesystem::create_directory(run.Out()); // no folder is made, not even this one
    run.Run();
    EXPECT_EQ(run.Tree(), (Lines{"archive.zip", "out", "out/c.txt"}));
}

TEST(ExtractionRunTest, TheExtractEventMayRenameTheOutput) {
    TExtraction run({FileItem("a.txt", Text)});
    run.Archiver.OnExtractFile = [](TZFBaseArchiver&, std::u16string& name, std::uint32_t&,
                                    const std::string&) {
        EXPECT_EQ(name, u"a.txt");
        // A name set by the handler gets the same treatment as a stored one: the parent steps are
        // dropped and "sub" stays, which gives out/sub/renamed.txt and not a file above the
        // destination.
        name = u"sub/../../renamed.txt";
    };
    run.Run();
    EXPECT_EQ(run.Tree(), (Lines{"archive.zip", "out", "out/sub", "out/sub/renamed.txt"}));
}

} // namespace
