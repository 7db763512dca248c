/*
 * Pins the archiver's settings on objects that never open a file: the values after construction,
 * how compression level and mode drive each other, and which setters raise, ignore or refuse a
 * value. TZFBaseArchiver is tested beside TZipArchiver where the two differ, namely in the Zip64
 * default and the choice of compression method.
 */
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ArchiverSettings, ConstructedValues) {
    TZipArchiver a;
    EXPECT_FALSE(a.ExtractCorruptedFiles);
    EXPECT_EQ(a.CompressionLevel(), clFastest);
    EXPECT_EQ(a.CompressionMode(), 1);
    EXPECT_EQ(a.CurrentVersion(), u"3.02 ");
    EXPECT_TRUE(a.Password.empty() && a.FileName.empty() && a.BaseDir.empty());
    EXPECT_EQ(a.SpanningMode(), smNone);
    EXPECT_TRUE(a.SpanningOptions.AdvancedNaming);
    EXPECT_EQ(a.SpanningOptions.FirstVolumeSize, 0);
    EXPECT_EQ(a.SpanningOptions.VolumeSize, vsAutoDetect);
    EXPECT_EQ(a.SpanningOptions.CustomVolumeSize(), 0);
    EXPECT_TRUE(a.Options.Recurse);
    EXPECT_EQ(a.Options.StorePath, spRelativePath);
    EXPECT_EQ(a.Options.ShareMode, smShareDenyNone);
    EXPECT_EQ(a.Options.OverwriteMode, omAlways);
    EXPECT_TRUE(a.Options.CreateDirs && a.Options.ReplaceReadOnly && a.Options.SetAttributes);
    EXPECT_EQ(a.Options.SearchAttr, 10431);
    EXPECT_TRUE(a.Options.FlushBuffers && a.Options.OEMFileNames);
    // Summing the counts checks three lists at once, as none can be negative.
    EXPECT_EQ(a.FileMasks.Count() + a.ExclusionMasks.Count() + a.NoCompressionMasks.Count(), 0);
    EXPECT_FALSE(a.InMemory());
    EXPECT_FALSE(a.OnOverallProgress || a.OnFileProgress || a.AfterOpen || a.OnProcessFileFailure);
    EXPECT_EQ(a.Zip64Mode, zmDisabled);
    EXPECT_TRUE(a.UnicodeFilenames);
    EXPECT_TRUE(a.RecoverDirectory);
    EXPECT_FALSE(a.ArchiveOpen);
    EXPECT_EQ(a.UpdateDepth, 0);
    EXPECT_EQ(a.Signatures.EndRecord, 0x06054B50u);
    // The base class starts at zmAuto; the zmDisabled above belongs to TZipArchiver.
    EXPECT_EQ(TZFBaseArchiver().Zip64Mode, zmAuto);
}

struct LevelCase {
    TZFCompressionLevel Level;
    int Mode;
};

// Each level picks one representative mode, and a mode above 0 selects ZIP method 8 (Deflate),
// while 0 means stored.
TEST(ArchiverSettings, LevelSetsModeAndMethod) {
    const LevelCase cases[] = {{clNone, 0}, {clFastest, 1}, {clNormal, 6}, {clMax, 9}};
    for (const auto& c : cases) {
        TZipArchiver a;
        a.SetCompressionLevel(c.Level);
        EXPECT_EQ(a.CompressionMode(), c.Mode);
        EXPECT_EQ(a.CompressionMethod(), c.Mode > 0 ? 8 : 0);
    }
}

TEST(ArchiverSettings, ModeSetsLevel) {
    // Indexed by mode: 0 is none, 1 to 3 fastest, 4 to 6 normal, 7 to 9 maximum. The modes that
    // levels choose (0, 1, 6, 9) therefore map back to the same level.
    const TZFCompressionLevel expected[] = {clNone,   clFastest, clFastest, clFastest, clNormal,
                                            clNormal, clNormal,  clMax,     clMax,     clMax};
    for (int mode = 0; mode <= 9; ++mode) {
        TZipArchiver a;
        a.SetCompressionMode(static_cast<std::uint8_t>(mode));
        EXPECT_EQ(a.CompressionLevel(), expected[mode]) << mode;
    }
}

TEST(ArchiverSettings, ModeAboveNineIsNativeFiveAndChangesNothing) {
    TZipArchiver a;
    // A non-empty Name becomes the prefix of the exception text.
    a.Name = "Archiver";
    try {
        a.SetCompressionMode(10);
        FAIL() << "no exception";
    } catch (const EZFException& e) {
        EXPECT_STREQ(e.what(), "Archiver: Invalid compression mode. Mode must be in [0-9] range - "
                               "Native error: 00005");
    }
    // Still the constructed value, so the range check comes before any change.
    EXPECT_EQ(a.CompressionMode(), 1);
}

TEST(ArchiverSettings, BaseClassChoosesNoMethod) {
    TZFBaseArchiver a;
    a.SetCompressionLevel(clMax);
    // Picking a method is left to the derived class; the base reports none even at the highest
    // level.
    EXPECT_FALSE(a.CompressionMethod().has_value());
}

TEST(ArchiverSettings, VersionIgnoresWrites) {
    TZipArchiver a;
    a.SetCurrentVersion(u"9.99");
    EXPECT_EQ(a.CurrentVersion(), u"3.02 ");
}

TEST(ArchiverSettings, SmallCustomVolumeSizeIsRaised) {
    TZFSpanningOptions s;
    s.SetCustomVolumeSize(100);
    // 100 is lifted to 65536, while 70000 below is above that floor and kept.
    EXPECT_EQ(s.CustomVolumeSize(), 65536);
    s.SetCustomVolumeSize(70000);
    EXPECT_EQ(s.CustomVolumeSize(), 70000);
}

TEST(ArchiverSettings, MaskListAssignmentCopies) {
    TZipArchiver a;
    TTntStrings masks;
    masks.Add(u"*.*");
    // Added twice on purpose: the list keeps duplicates, so the count stays 2 once "*.dll" goes
    // into the source only.
    masks.Add(u"*.*");
    a.FileMasks = masks;
    masks.Add(u"*.dll");
    ASSERT_EQ(a.FileMasks.Count(), 2);
    EXPECT_EQ(a.FileMasks[1], u"*.*");
}

TEST(ArchiverSettings, SpanningModeFreeWhileClosed) {
    TZipArchiver a;
    a.SetSpanningMode(smSplitting);
    EXPECT_EQ(a.SpanningMode(), smSplitting);
}

TEST(ArchiverSettings, SpanningModeRefusedWhileOpen) {
    TZipArchiver a;
    a.ArchiveOpen = true; // state as after a successful open
    try {
        a.SetSpanningMode(smSpanning);
        FAIL() << "no exception";
    } catch (const EZFException&) {
        FAIL() << "must be a plain exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot set spanning mode on open archive");
    }
    // Cleared before the destructor runs, since no real archive stands behind the flag.
    a.ArchiveOpen = false;
}

} // namespace
