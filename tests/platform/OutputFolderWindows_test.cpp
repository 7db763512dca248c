// Output files that another program holds (an antivirus scanner): a hold that
// ends within the wait is waited for; one that lasts keeps the file, whose
// attributes are cleared all the same.
#include "platform/KernelHandleWindows.h"
#include "platform/OutputFolder.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

platform::TWin32Handle Hold(const fs::path& file) {
    return platform::OwnHandle(::CreateFileW(file.wstring().c_str(), GENERIC_READ, 0, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

TEST(OutputFolderHeldFiles, AMomentaryHoldIsWaitedFor) {
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "a.txt", "x");
    platform::TWin32Handle held = Hold(dir / "a.txt");
    ASSERT_TRUE(held);
    std::thread release([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.reset();
    });
    const auto root = platform::TOutputFolder::Open(dir.Path().u16string());
    EXPECT_TRUE(root->RemoveFile(u"a.txt", true));
    release.join();
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

TEST(OutputFolderHeldFiles, AHoldThatLastsKeepsTheFileButItsAttributesAreCleared) {
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "a.txt", "x");
    ASSERT_TRUE(::SetFileAttributesW((dir / "a.txt").wstring().c_str(), FILE_ATTRIBUTE_READONLY));
    const platform::TWin32Handle held = Hold(dir / "a.txt");
    ASSERT_TRUE(held);
    const auto root = platform::TOutputFolder::Open(dir.Path().u16string());
    EXPECT_FALSE(root->RemoveFile(u"a.txt", true));
    EXPECT_TRUE(fs::exists(dir / "a.txt"));
    EXPECT_EQ(::GetFileAttributesW((dir / "a.txt").wstring().c_str()) & FILE_ATTRIBUTE_READONLY,
              0u);
}

} // namespace
