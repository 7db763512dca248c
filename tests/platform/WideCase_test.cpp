#include "platform/WideCase.h"

#include <gtest/gtest.h>

namespace {

struct TCaseMapping {
    char16_t Lower;
    char16_t Upper;
};

// Simple case mappings that Unicode and Windows agree on, one code unit each.
constexpr TCaseMapping Mappings[] = {
    {u'a', u'A'},           {u'z', u'Z'}, {u'\u00F1', u'\u00D1'}, // ñ
    {u'\u00FF', u'\u0178'}, // ÿ: its capital lies outside Latin-1
    {u'\u03B1', u'\u0391'}, // Greek alpha
    {u'\u0436', u'\u0416'}, // Cyrillic zhe
    {u'\u0101', u'\u0100'}, // a with macron
};

TEST(WideCase, EachCodeUnitMapsByTheSimpleCaseMapping) {
    for (const TCaseMapping& m : Mappings) {
        EXPECT_EQ(widecase::UpperChar(m.Lower), m.Upper) << std::hex << int(m.Lower);
        EXPECT_EQ(widecase::LowerChar(m.Upper), m.Lower) << std::hex << int(m.Upper);
        EXPECT_TRUE(widecase::SameChar(m.Lower, m.Upper));
    }
    // A full mapping of more than one character (ᾀ to ἈΙ) is not taken: the
    // simple one keeps one code unit.
    EXPECT_EQ(widecase::UpperChar(u'\u1F80'), u'\u1F88');
}

TEST(WideCase, TextsAndCharactersWithoutCase) {
    EXPECT_EQ(widecase::UpperCase(u"Sendara a\u00F1o 23_24.ZIP"), u"SENDARA A\u00D1O 23_24.ZIP");
    EXPECT_EQ(widecase::LowerCase(u"Sendara A\u00D1O 23_24.zip"), u"sendara a\u00F1o 23_24.zip");
    // Surrogate halves stand alone and keep their values.
    EXPECT_EQ(widecase::UpperCase(u"\U0001F600x"), u"\U0001F600X");
    EXPECT_FALSE(widecase::SameChar(u'1', u'!'));
}

} // namespace
