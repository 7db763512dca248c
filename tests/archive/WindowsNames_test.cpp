// Names that Windows stores otherwise than they are written: where its rules
// hold, masks see a name as it will be stored (so "space.dll " is a ".dll"
// item), and a device or a stream is never written to; the items fail as
// files or folders that cannot be created. Elsewhere they are ordinary names.

#include "platform/FileSystem.h"
#include "support/ExtractionFixture.h"

#include <gtest/gtest.h>

namespace {

using archivetest::FileItem;
using archivetest::TExtraction;
using Lines = std::vector<std::string>;

const std::string Text = "Sendara 23_24\r\n";

// Named in UTF-8, with the flag that says so.
ziptest::ZipItem Utf8Item(std::string name) {
    ziptest::ZipItem item = FileItem(std::move(name), Text);
    item.Flags = 0x0800;
    return item;
}

TEST(WindowsNamesTest, MasksSeeTheStoredNameAndDevicesAreNeverWritten) {
    TExtraction run({FileItem("space.dll ", Text), FileItem("dotspace.dll. ", Text),
                     FileItem("x.dll::$DATA", Text), FileItem("NUL", Text),
                     FileItem("aux.txt", Text), FileItem("sub/nul.dat", Text),
                     FileItem("con/inner.txt", Text), FileItem("stream.txt:hidden", Text),
                     Utf8Item("COM\xC2\xB9.log"), FileItem("keep.txt", Text)});
    run.Archiver.ExclusionMasks.Add(u"*.dll");
    run.Run();
    if (!platform::HasWindowsNameRules()) {
        EXPECT_TRUE(run.Recorder.FailureErrors().empty());
        EXPECT_EQ(run.Output("space.dll "), Text);
        EXPECT_EQ(run.Output("x.dll::$DATA"), Text);
        EXPECT_EQ(run.Output("sub/nul.dat"), Text);
        EXPECT_EQ(run.Archiver.ProcessedCount(), 10);
        return;
    }
    // The three ".dll" spellings are not selected at all.
    EXPECT_EQ(run.Archiver.SelectedCount(), 7);
    EXPECT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{19, 19, 19, 20, 19, 19}));
    EXPECT_EQ(run.Tree(), (Lines{"archive.zip", "out", "out/keep.txt"}));
    EXPECT_EQ(run.Output("keep.txt"), Text);
}

// A name that Windows would store without its trailing dots and spaces is
// written under that name, and replaces what is there under it.
TEST(WindowsNamesTest, TrailingDotsAndSpacesGoWhereWindowsDropsThem) {
    TExtraction run({FileItem("notes. ", Text), FileItem("docs. /a.txt ", Text)});
    run.Run();
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
    if (platform::HasWindowsNameRules()) {
        EXPECT_EQ(run.Tree(),
                  (Lines{"archive.zip", "out", "out/docs", "out/docs/a.txt", "out/notes"}));
    } else {
        EXPECT_EQ(run.Output("notes. "), Text);
        EXPECT_EQ(run.Output("docs. /a.txt "), Text);
    }
}

} // namespace
