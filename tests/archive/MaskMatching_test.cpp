#include "archive/AttributeFilter.h"
#include "archive/MaskMatching.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TMaskCase {
    const char16_t* Name;
    const char16_t* Mask;
    bool Matches;
};

std::ostream& operator<<(std::ostream& out, const TMaskCase& c) {
    std::string name, mask;
    for (const char16_t* p = c.Name; *p; ++p) {
        name += static_cast<char>(*p);
    }
    for (const char16_t* p = c.Mask; *p; ++p) {
        mask += static_cast<char>(*p);
    }
    return out << '"' << name << "\" ~ \"" << mask << "\" -> " << c.Matches;
}

// Names are stored paths with "/" already turned into "\".
constexpr TMaskCase MaskCases[] = {
    // "*.*" is every item, dot or not, directory entries and empty names too.
    {u"LICENSE", u"*.*", true},
    {u"docs\\", u"*.*", true},
    {u"a.b.c.txt", u"*.*", true},
    {u"", u"*.*", true},
    // "*.dll" reaches every depth, any case, and ignores a trailing dot of the name.
    {u"a.dll", u"*.dll", true},
    {u"lib\\B.DLL", u"*.dll", true},
    {u"a.dll.", u"*.dll", true},
    {u"a.dll.txt", u"*.dll", false},
    {u"a.dllx", u"*.dll", false},
    {u"plugins.dll\\", u"*.dll", false},
    // A plain mask is compared with the whole stored path.
    {u"readme.txt", u"readme.txt", true},
    {u"README.TXT", u"readme.txt", true},
    {u"docs\\readme.txt", u"readme.txt", false},
    // Masks written with "/" never reach into folders.
    {u"docs\\a.txt", u"docs/*.txt", false},
    {u"docs\\a.txt", u"docs\\*.txt", true},
    // "*." asks for names without an extension.
    {u"LICENSE", u"*.", true},
    {u"bin\\tool", u"*.", true},
    {u"old.docs\\notes", u"*.", true},
    {u"a.", u"*.", true},
    {u"a.txt", u"*.", false},
    // Only the first "*.*" is rewritten: "a*.*" is "a*".
    {u"abc", u"a*.*", true},
    {u"xabc", u"a*.*", false},
    {u"abc", u"*.*.*", true}, // rewritten to "*.*", which matches everything
    // Empty masks and stars that need at least one character.
    {u"a", u"", false},
    {u"", u"", false},
    {u"", u"**", false},
    {u"a", u"**", true},
    {u"", u"*", true},
    // "?" is exactly one character; backslashes are characters like any other.
    {u"a\\b", u"a?b", true},
    {u"ab", u"a?b", false},
    {u"docs\\sub\\x.txt", u"docs*x.txt", true},
    // Case folding is Unicode's, not ASCII's.
    {u"\u00e9t\u00e9.txt", u"\u00c9T\u00c9.TXT", true},
    {u"stra\u00dfe", u"STRASSE", false},
};

class MaskMatchingTest : public testing::TestWithParam<TMaskCase> {};

TEST_P(MaskMatchingTest, MatchesAsTheMaskRulesSay) {
    const TMaskCase& c = GetParam();
    EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Matches);
}

INSTANTIATE_TEST_SUITE_P(Table, MaskMatchingTest, testing::ValuesIn(MaskCases));

TEST(WildcardMatchTest, StarNeverMatchesTheEmptyRestOfATextExceptAlone) {
    EXPECT_TRUE(WildcardMatch(u"", u"*", true));
    EXPECT_TRUE(WildcardMatch(u"abc", u"abc*", true));
    EXPECT_FALSE(WildcardMatch(u"abc", u"abc*x", true));
    EXPECT_FALSE(WildcardMatch(u"a", u"a**", true)); // two stars are not "the rest is a star"
    EXPECT_FALSE(WildcardMatch(u"a", u"a*b", true));
    EXPECT_TRUE(WildcardMatch(u"abc", u"ab*c*", true));
}

TEST(WildcardMatchTest, CaseMattersOnlyWhenAsked) {
    EXPECT_FALSE(WildcardMatch(u"ABC", u"abc", false));
    EXPECT_TRUE(WildcardMatch(u"ABC", u"abc", true));
}

TEST(WildcardMatchTest, StringsEndAtTheirFirstZero) {
    EXPECT_TRUE(WildcardMatch(std::u16string_view(u"ab\0zz", 5), u"ab", true));
    EXPECT_TRUE(WildcardMatch(u"ab", std::u16string_view(u"a?\0x", 4), true));
}

struct TAttributeCase {
    std::uint32_t Attributes;
    std::uint32_t Filter;
    bool Allowed;
};

constexpr TAttributeCase AttributeCases[] = {
    {0x02, 10431, true}, // the constructed filter lets everything through
    {0x10 | 0x02, 10431, true},
    {0x02, 10431 & ~0x02u, false}, // hidden without the hidden bit in the filter
    {0x10, 0x00, false},
    {0x01 | 0x20 | 0x80, 0x00, true}, // read-only, archive, normal never filter
    {0xFFFF0000, 0x00, true},         // Unix mode bits play no part
};

TEST(AttributesAllowedTest, FiltersOnlyHiddenSystemVolumeAndDirectoryBits) {
    for (const TAttributeCase& c : AttributeCases) {
        EXPECT_EQ(AttributesAllowed(c.Attributes, c.Filter), c.Allowed)
            << std::hex << c.Attributes << " / " << c.Filter;
    }
}

} // namespace
