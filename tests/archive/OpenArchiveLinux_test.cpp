// Open failures that only Linux produces.

#include "archive/ZFFileStream.h"
#include "archive/ZipArchiver.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// A running program cannot be opened for writing (ETXTBSY), which fails the
// open even for a privileged user.
TEST(OpenArchive, FileThatCannotBeOpenedGivesTheOpenErrorText) {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    TZipArchiver a;
    a.FileName = self.u16string();
    std::string message;
    try {
        a.OpenArchive(2); // read and write
    } catch (const EFOpenError& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Impossible d'ouvrir le fichier \"" + self.string() + "\". Text file busy");
    EXPECT_FALSE(a.ArchiveOpen);
}

} // namespace
