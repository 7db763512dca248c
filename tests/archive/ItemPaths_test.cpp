/*
 * Tests the functions that turn an item's name from an archive into an output path. Most
 * expectations sit in tables of a name and its exact result, which a loop passes to one function,
 * so a new case is a new row. Confining and the Windows rules are called directly and must give
 * the same on every system. Only the last test, and the one for separators, take what they expect
 * from the platform.
 */
#include "archive/ItemPaths.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TConfineCase {
    const char16_t* Name;
    const char16_t* Confined;
};

// Whatever an item is called, its output stays below the destination folder.
constexpr TConfineCase ConfineCases[] = {
    {u"..\\evil.txt", u"evil.txt"},
    {u"C:\\evil.txt", u"evil.txt"},
    {u"\\\\server\\share\\evil.txt", u"server\\share\\evil.txt"},
    {u"\\etc\\evil", u"etc\\evil"},
    {u"/etc/evil", u"etc\\evil"},
    {u"c:evil.txt", u"evil.txt"},
    {u"a\\..\\..\\..\\b.txt", u"a\\b.txt"},
    {u"a/../../b.txt", u"a\\b.txt"},
    {u".\\.\\a.txt", u"a.txt"},
    {u"..\\..\\", u""},
    {u"..\\\\x", u"x"},
    {u"docs\\", u"docs\\"},
    {u"a\\...\\b", u"a\\...\\b"}, // three dots are an ordinary name here
    {u"..a\\b..", u"..a\\b.."},
    {u"", u""},
    {u"1:\\x", u"1:\\x"}, // not a drive letter
};

// A ".." part is dropped, not resolved against the folder before it: "a\..\..\..\b.txt" keeps its
// "a" and gives "a\b.txt". Forward slashes come back as backslashes.
TEST(ItemPathsTest, ConfinesEveryNameBelowTheDestination) {
    for (const TConfineCase& c : ConfineCases) {
        EXPECT_EQ(ConfineToDestination(c.Name), std::u16string(c.Confined));
    }
}

// The folder part keeps its final backslash, so the two parts of "a\b\c.txt" join to the same name
// again.
TEST(ItemPathsTest, SplitsAtTheLastBackslashOrColon) {
    EXPECT_EQ(FolderPart(u"a\\b\\c.txt"), u"a\\b\\");
    EXPECT_EQ(NamePart(u"a\\b\\c.txt"), u"c.txt");
    EXPECT_EQ(FolderPart(u"c.txt"), u"");
    EXPECT_EQ(NamePart(u"x:c.txt"), u"c.txt");
    EXPECT_EQ(NamePart(u"docs\\"), u"");
}

// Only the second argument is converted; the backslash in the destination "/tmp/d\x/" stays.
TEST(ItemPathsTest, TurnsBackslashesOfTheItemPartIntoTheSystemsSeparator) {
    const std::u16string separator(1, platform::PathSeparator());
    EXPECT_EQ(ToFileSystemPath(u"/tmp/d\\x/", u"a\\b.txt"), u"/tmp/d\\x/a" + separator + u"b.txt");
    EXPECT_EQ(ToFileSystemPath(u"/tmp/d/", u"\u00e9.txt"), u"/tmp/d/\u00e9.txt");
}

} // namespace

namespace {

struct TStoredCase {
    const char16_t* Name;
    const char16_t* Stored; // as Windows stores it
};

// The stream suffix goes before the trimming: "x.dll. ::$DATA" first becomes "x.dll. ", then
// "x.dll". A middle part of only dots or spaces vanishes with its separator.
constexpr TStoredCase StoredCases[] = {
    {u"space.dll ", u"space.dll"},
    {u"dotspace.dll. ", u"dotspace.dll"},
    {u"x.dll::$DATA", u"x.dll"},
    {u"x.DLL::$data", u"x.DLL"},
    {u"x.dll. ::$DATA", u"x.dll"},
    {u"lib. \\a.dll.", u"lib\\a.dll"},
    {u"docs. \\", u"docs\\"},
    {u"a\\ \\b.txt", u"a\\b.txt"},
    {u"a\\...\\b", u"a\\b"},
    {u"a\\...", u"a\\"},
    {u"b .txt", u"b .txt"},               // only trailing ones go
    {u"x.txt:s:$DATA", u"x.txt:s:$DATA"}, // a named stream stays, to be refused
    {u"plain.txt", u"plain.txt"},
    {u"", u""},
};

TEST(ItemPathsTest, StoresNamesAsWindowsDoes) {
    for (const TStoredCase& c : StoredCases) {
        EXPECT_EQ(WindowsStoredPath(c.Name), std::u16string(c.Stored));
    }
}

struct TDeviceCase {
    const char16_t* Name;
    bool Unsafe;
};

// What counts is the text before the first dot, without trailing spaces and in either case, so
// "NUL .txt" is a device. COM and LPT need exactly one digit, not 0; superscripts count too.
constexpr TDeviceCase DeviceCases[] = {
    {u"NUL", true},           {u"nul.dat", true},  {u"Aux.txt", true},      {u"con", true},
    {u"PRN.tar.gz", true},    {u"COM1", true},     {u"lpt9.log", true},     {u"COM\u00B9", true},
    {u"lpt\u00B3.txt", true}, {u"NUL .txt", true}, {u"x.txt:hidden", true}, {u"a:b", true},
    {u"COM10", false},        {u"COM0", false},    {u"nullify.txt", false}, {u"console.log", false},
    {u"auxiliary", false},    {u"xnul", false},    {u"CO M1", false},       {u"LPT", false},
    {u"plain.txt", false},
};

TEST(ItemPathsTest, KnowsWindowsDevicesAndStreams) {
    for (const TDeviceCase& c : DeviceCases) {
        EXPECT_EQ(IsWindowsDeviceOrStream(c.Name), c.Unsafe)
            << std::string(c.Name, c.Name + std::char_traits<char16_t>::length(c.Name));
    }
}

// Elsewhere than on Windows these are ordinary names.
TEST(ItemPathsTest, WindowsRulesHoldOnlyWhereTheSystemHasThem) {
    EXPECT_EQ(StoredPath(u"space.dll "),
              platform::HasWindowsNameRules() ? u"space.dll" : u"space.dll ");
    EXPECT_EQ(HasUnsafeName(u"sub\\nul.dat"), platform::HasWindowsNameRules());
    EXPECT_FALSE(HasUnsafeName(u"sub\\null.dat"));
}

} // namespace
