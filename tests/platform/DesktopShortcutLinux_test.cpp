#include "platform/DesktopShortcut.h"

#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ExecLine(const std::string& entry) {
    const std::size_t at = entry.find("\nExec=");
    return entry.substr(at + 1, entry.find('\n', at + 1) - at - 1);
}

struct TExecCase {
    const char* Name;
    const char* Target; // UTF-8
    const char* Exec;   // the line as it must stand in the file (UTF-8)
};

// Quoting of the Exec key. The string escape of the backslash applies on top of
// the quoting rule, so a quoted '"' reads \\" in the file and one backslash in
// a path is four.
constexpr TExecCase ExecCases[] = {
    {"plain", "/home/ana/Documentos/ProgramaSendara23_24/SendaraWindows23_24.exe",
     "Exec=\"/home/ana/Documentos/ProgramaSendara23_24/SendaraWindows23_24.exe\""},
    {"space", "/home/ana/Mis Documentos/P.exe", "Exec=\"/home/ana/Mis Documentos/P.exe\""},
    {"double_quote", "/a\"b/P.exe", "Exec=\"/a\\\\\"b/P.exe\""},
    {"backquote", "/a`b/P.exe", "Exec=\"/a\\\\`b/P.exe\""},
    {"dollar", "/a$HOME/P.exe", "Exec=\"/a\\\\$HOME/P.exe\""},
    {"backslash", "/a\\b/P.exe", "Exec=\"/a\\\\\\\\b/P.exe\""},
    {"percent", "/100%u/P.exe", "Exec=\"/100%%u/P.exe\""},
    {"accented", "/home/jos\xc3\xa9/P.exe", "Exec=\"/home/jos\xc3\xa9/P.exe\""},
};

class ShortcutExec : public ::testing::TestWithParam<TExecCase> {};

TEST_P(ShortcutExec, QuotesTheTargetByTheDesktopEntryRules) {
    const std::string entry =
        shortcut::DesktopEntryText(GetParam().Target, "/w/", "SendaraWindows23_24.lnk");
    EXPECT_EQ(ExecLine(entry), GetParam().Exec);
}

INSTANTIATE_TEST_SUITE_P(Targets, ShortcutExec, ::testing::ValuesIn(ExecCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DesktopShortcut, WritesTheWholeEntryExecutableUnderTheEntryName) {
    ziptest::TempDir desktop;
    CreateShortcut(u"/home/ana/Documentos/ProgramaSendara23_24/SendaraWindows23_24.exe", ""_ansi,
                   u"/home/ana/Documentos/ProgramaSendara23_24/", desktop.Path().u16string(),
                   u"SendaraWindows23_24.lnk");

    const fs::path entry = desktop.Path() / "SendaraWindows23_24.desktop";
    EXPECT_EQ(ReadAll(entry),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=SendaraWindows23_24\n"
              "Exec=\"/home/ana/Documentos/ProgramaSendara23_24/SendaraWindows23_24.exe\"\n"
              "Path=/home/ana/Documentos/ProgramaSendara23_24/\n"
              "Terminal=false\n");
    struct stat info {};
    ASSERT_EQ(::stat(entry.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(desktop.Path()), fs::directory_iterator{}), 1)
        << "no temporary file is left beside the entry";
}

TEST(DesktopShortcut, ReplacesAnExistingEntry) {
    ziptest::TempDir desktop;
    std::ofstream(desktop.Path() / "SendaraWindows23_24.desktop") << "old entry, much longer than "
                                                                     "the new one would be.....";
    CreateShortcut(u"/p/S.exe", ""_ansi, u"/p/", desktop.Path().u16string(),
                   u"SendaraWindows23_24.lnk");
    const std::string entry = ReadAll(desktop.Path() / "SendaraWindows23_24.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_EQ(entry.find("old entry"), std::string::npos);
}

TEST(DesktopShortcut, ValuesWithLineBreaksStayOnOneLine) {
    const std::string entry = shortcut::DesktopEntryText("/p/S.exe", "/a\nb\\/", "X\tY.lnk");
    EXPECT_NE(entry.find("\nName=X\\tY\n"), std::string::npos);
    EXPECT_NE(entry.find("\nPath=/a\\nb\\\\/\n"), std::string::npos);
}

// Failing to save is not reported: the call returns and leaves nothing behind.
TEST(DesktopShortcut, AFolderThatCannotBeWrittenIsNotReported) {
    ziptest::TempDir parent;
    const fs::path missing = parent.Path() / "no-such-desktop";
    EXPECT_NO_THROW(CreateShortcut(u"/p/S.exe", ""_ansi, u"/p/", missing.u16string(), u"S.lnk"));
    EXPECT_FALSE(fs::exists(missing));

    // A file where the Desktop folder should be: no folder can be written there,
    // not even by root.
    const fs::path notAFolder = parent.Path() / "Escritorio";
    std::ofstream(notAFolder) << "x";
    EXPECT_NO_THROW(CreateShortcut(u"/p/S.exe", ""_ansi, u"/p/", notAFolder.u16string(), u"S.lnk"));
    EXPECT_EQ(ReadAll(notAFolder), "x");
}

TEST(DesktopShortcut, EntryFileNameReplacesTheLinkExtension) {
    EXPECT_EQ(shortcut::EntryFileName("SendaraWindows23_24.lnk"), "SendaraWindows23_24.desktop");
    EXPECT_EQ(shortcut::EntryFileName("Sendara"), "Sendara.desktop");
}

} // namespace
