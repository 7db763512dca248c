// The component's open, close and extract entry checks on real files.

#include "archive/MemoryStream.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZFFileStream.h"
#include "archive/ZipArchiver.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

using ziptest::TempDir;

// Drives TZipArchiver against real files in a temporary folder and against archives built in
// memory, and pins down the exception text or native error that each refused call gives.
// SmallArchive supplies a one-item zip to the tests that need a valid archive. The refusal tests
// set the properties first, call OpenArchive or ExtractFiles inside a try and compare the caught
// EZFException. The others follow ArchiveOpen, OpenMode, DirManager and ArchiveStream through
// opening, closing and reopening. Each test has its own archiver, so no state passes from one to
// the next.
std::string SmallArchive() {
    ziptest::ZipSpec layout;
    layout.Items.push_back({});
    layout.Items[0].Name = "a.txt";
    layout.Items[0].Data = "abc";
    return ziptest::BuildZip(layout).Bytes;
}

struct CheckCase {
    const char* Label;
    std::u16string FileName; // relative to the temporary folder unless empty
    int Native;
    // Null when the text holds the temporary path, which changes from run to run; then only the
    // native code and the start of the text are compared.
    const char* Message;
};

TEST(OpenArchiveChecks, NameAndExistence) {
    TempDir dir;
    const std::u16string base = dir.Path().u16string();
    const std::string missing = (dir / "missing.zip").string();
    // A path that ends in either kind of slash counts as having no file name and gets 10, like the
    // empty name. The same folder without the slash does have a last part, so it gets 12, like a
    // missing file.
    const CheckCase cases[] = {
        {"empty name", u"", 10,
         "Archiver: File name is blank. Specify appropriate file name - Native error: 00010"},
        {"ends in backslash", base + u"/sub\\", 10,
         "Archiver: File name is blank. Specify appropriate file name - Native error: 00010"},
        {"ends in slash", base + u"/", 10,
         "Archiver: File name is blank. Specify appropriate file name - Native error: 00010"},
        {"missing file", base + u"/missing.zip", 12, nullptr},
        {"a folder", base, 12, nullptr},
    };
    for (const auto& c : cases) {
        TZipArchiver a;
        a.Name = "Archiver";
        a.FileName = c.FileName;
        try {
            a.OpenArchive(64);
            // ADD_FAILURE lets the loop go on to the remaining names, where FAIL would leave the
            // test.
            ADD_FAILURE() << c.Label << ": opened";
        } catch (const EZFException& e) {
            EXPECT_EQ(e.NativeError(), c.Native) << c.Label;
            if (c.Message) {
                EXPECT_STREQ(e.what(), c.Message) << c.Label;
            } else {
                // A result of 0 means that the text starts with this prefix; finding it further
                // on, or not at all, fails.
                EXPECT_EQ(std::string(e.what()).find("Archiver: File \""), 0u) << e.what();
            }
        }
        EXPECT_FALSE(a.ArchiveOpen);
    }
    // This archiver has no Name, so its message starts at "File" without the "Archiver: " prefix
    // checked above.
    TZipArchiver a;
    a.FileName = (dir / "missing.zip").u16string();
    try {
        a.OpenArchive(64);
    } catch (const EZFException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "File \"" + missing + "\" not found - Native error: 00012");
    }
}

TEST(OpenArchiveChecks, BlankNameWithoutModeIsNative9) {
    TempDir dir;
    const std::u16string base = dir.Path().u16string();
    // The same three blank names give 10 when a mode is passed; the overload without one must give
    // 9.
    for (const std::u16string& name : {std::u16string(), base + u"/sub\\", base + u"/"}) {
        TZipArchiver a;
        a.Name = "Archiver";
        a.FileName = name;
        try {
            a.OpenArchive();
            ADD_FAILURE() << "opened";
        } catch (const EZFException& e) {
            EXPECT_STREQ(e.what(), "Archiver: File name is blank. Specify appropriate file name - "
                                   "Native error: 00009");
        }
        EXPECT_FALSE(a.ArchiveOpen);
    }
}

TEST(OpenArchiveChecks, InMemoryIsNative28) {
    TempDir dir;
    ziptest::WriteFile(dir / "a.zip", SmallArchive());
    TZipArchiver a;
    a.FileName = (dir / "a.zip").u16string();
    // The file exists and is a valid archive, so the 28 can only come from this setting.
    a.SetInMemory(true);
    try {
        a.OpenArchive(64);
        FAIL() << "opened";
    } catch (const EZFException& e) {
        EXPECT_EQ(e.NativeError(), 28);
    }
}

TEST(OpenArchive, OpensClosesAndReopens) {
    TempDir dir;
    ziptest::WriteFile(dir / "a.zip", SmallArchive());
    TZipArchiver a;
    int afterOpen = 0;
    // ArchiveOpen must already be true when the handler runs. The counter shows one call per
    // successful open, so it is 2 after the two opens below.
    a.AfterOpen = [&](TZFBaseArchiver& sender) {
        EXPECT_TRUE(sender.ArchiveOpen);
        ++afterOpen;
    };
    a.FileName = (dir / "a.zip").u16string();
    a.OpenArchive(64);
    EXPECT_TRUE(a.ArchiveOpen);
    EXPECT_EQ(a.OpenMode, 64);
    EXPECT_EQ(a.DirManager()->Directory.Count(), 1);
    a.OpenArchive(64); // closes the first one
    EXPECT_EQ(afterOpen, 2);
    a.CloseArchive();
    EXPECT_FALSE(a.ArchiveOpen);
    EXPECT_EQ(a.DirManager(), nullptr);
    EXPECT_EQ(a.ArchiveStream(), nullptr);
    // Closing an archiver that is already closed must not throw or change its state.
    a.CloseArchive();
    EXPECT_FALSE(a.ArchiveOpen);
}

TEST(OpenArchive, WithoutModeChoosesReadWriteWhenPossible) {
    TempDir dir;
    ziptest::WriteFile(dir / "a.zip", SmallArchive());
    TZipArchiver a;
    a.FileName = (dir / "a.zip").u16string();
    a.OpenArchive();
    // The caller passed no mode, so this is the one that OpenArchive picked for a writable file.
    EXPECT_EQ(a.OpenMode, 34);
    EXPECT_TRUE(a.ArchiveOpen);
}

TEST(OpenArchive, AnArchiveInMemoryOpensAndExtractsWithoutAFile) {
    for (const bool endRecord : {true, false}) {
        ziptest::ZipSpec layout;
        layout.Items.push_back({});
        layout.Items[0].Name = "a.txt";
        layout.Items[0].Data = "abc";
        layout.WriteEndRecord = endRecord; // without it, the rebuild from local headers
        TZipArchiver a;
        // The archiver takes ownership of the stream, and FileName is never set, so the items can
        // only come from memory.
        a.OpenArchiveStream(std::make_unique<TMemoryStream>(ziptest::BuildZip(layout).Bytes));
        EXPECT_TRUE(a.ArchiveOpen);
        ASSERT_EQ(a.DirManager()->Directory.Count(), 1);
        EXPECT_EQ(a.DirManager()->Directory.ItemAt(0).ItemName, u"a.txt");
        TMemoryStream output;
        a.ExtractItemToStream(0, output);
        EXPECT_EQ(output.Data(), "abc");
        a.CloseArchive();
        EXPECT_EQ(a.ArchiveStream(), nullptr);
    }
}

TEST(OpenArchive, FailedOpenLeavesItClosedUntilNextOpen) {
    TempDir dir;
    ziptest::WriteFile(dir / "bad.zip", "not an archive at all");
    ziptest::WriteFile(dir / "good.zip", SmallArchive());
    TZipArchiver a;
    a.FileName = (dir / "bad.zip").u16string();
    // The same object is used again below: after the failure, a new FileName must be enough for
    // the next open to succeed.
    EXPECT_THROW(a.OpenArchive(64), EZFException);
    EXPECT_FALSE(a.ArchiveOpen);
    a.FileName = (dir / "good.zip").u16string();
    a.OpenArchive(64);
    EXPECT_TRUE(a.ArchiveOpen);
}

TEST(ExtractFilesChecks, NotOpenIsNative13AndWritesNothing) {
    TempDir dir;
    TZipArchiver a;
    a.Name = "Archiver";
    // Output written in spite of the error would land here, where the emptiness check at the end
    // finds it.
    a.BaseDir = dir.Path().u16string();
    try {
        a.ExtractFiles();
        FAIL() << "no exception";
    } catch (const EZFException& e) {
        EXPECT_STREQ(e.what(), "Archiver: Archive is not open - Native error: 00013");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ExtractFilesChecks, PendingUpdateIsNative26) {
    TempDir dir;
    ziptest::WriteFile(dir / "a.zip", SmallArchive());
    TZipArchiver a;
    a.FileName = (dir / "a.zip").u16string();
    a.OpenArchive(64);
    // The archive is open and valid, so the non-zero depth alone causes the 26.
    a.UpdateDepth = 1;
    try {
        a.ExtractFiles();
        FAIL() << "no exception";
    } catch (const EZFException& e) {
        EXPECT_EQ(e.NativeError(), 26);
    }
    a.UpdateDepth = 0;
}

} // namespace
