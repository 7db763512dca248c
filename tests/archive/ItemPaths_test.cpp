/*
 * Checks how an item's stored name becomes an output path: it is confined below the destination,
 * split into folder and name, and joined to the destination in the system's form. Confined names
 * use backslashes until that last step.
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

TEST(ItemPathsTest, ConfinesEveryNameBelowTheDestination) {
    for (const TConfineCase& c : ConfineCases) {
        EXPECT_EQ(ConfineToDestination(c.Name), std::u16string(c.Confined));
    }
}

// The folder part keeps its closing backslash, so a name ending in one has an empty name part.
TEST(ItemPathsTest, SplitsAtTheLastBackslashOrColon) {
    EXPECT_EQ(FolderPart(u"a\\b\\c.txt"), u"a\\b\\");
    EXPECT_EQ(NamePart(u"a\\b\\c.txt"), u"c.txt");
    EXPECT_EQ(FolderPart(u"c.txt"), u"");
    EXPECT_EQ(NamePart(u"x:c.txt"), u"c.txt");
    EXPECT_EQ(NamePart(u"docs\\"), u"");
}

// The destination is taken as it stands, so the backslash in d\x survives. The result is UTF-8:
// U+00E9 becomes the bytes C3 A9.
TEST(ItemPathsTest, TurnsBackslashesOfTheItemPartIntoTheSystemsSeparator) {
    const std::string separator(1, static_cast<char>(platform::PathSeparator()));
    EXPECT_EQ(ToFileSystemPath(u"/tmp/d\\x/", u"a\\b.txt"), "/tmp/d\\x/a" + separator + "b.txt");
    EXPECT_EQ(ToFileSystemPath(u"/tmp/d/", u"\u00e9.txt"), "/tmp/d/\xC3\xA9.txt");
}

} // namespace
