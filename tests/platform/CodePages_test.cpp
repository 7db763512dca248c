/*
 * Pins the conversions between Windows-1252, code page 850, UTF-8 and UTF-16, including what
 * replaces text that the target cannot hold or the source has malformed.
 */
#include "platform/CodePages.h"

#include <gtest/gtest.h>

using namespace codepages;

// Covers the zero byte and those without a Windows-1252 character, such as 0x81: they too must
// come back unchanged.
TEST(CodePages, AnsiRoundTripsEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(WideToAnsi(AnsiToWide(TAnsiStringView(all))), TAnsiStringView(all));
}

TEST(CodePages, AnsiSpecialCharacters) {
    EXPECT_EQ(AnsiToWide("\x80\xF1\xA1"_ansi), u"\u20AC\u00F1\u00A1"); // €, ñ, ¡
    EXPECT_EQ(AnsiToUtf8("Contrase\xF1"
                         "a"_ansi),
              "Contraseña");
    EXPECT_EQ(Utf8ToAnsi("año €"), "a\xF1o \x80"_ansi);
}

TEST(CodePages, CharactersOutsideAnsiBecomeQuestionMarks) {
    EXPECT_EQ(WideToAnsi(u"a\u0416b"), "a?b"_ansi);
    // The emoji is two UTF-16 units but one character, so it gives one question mark.
    EXPECT_EQ(WideToAnsi(u"\U0001F600"), "?"_ansi);
}

TEST(CodePages, OemNamesDecodeThroughCodePage850) {
    EXPECT_EQ(OemToWide("\x82"
                        "a"),
              u"\u00E9a"); // 0x82 is é in code page 850
    EXPECT_EQ(OemToAnsi("\x82"
                        "a"),
              "\xE9"
              "a"_ansi);
    EXPECT_EQ(OemToAnsi("\xA4"), "\xF1"_ansi); // ñ
    EXPECT_EQ(OemToAnsi("\xB0"), "?"_ansi);    // a box-drawing shade has no ANSI form
}

TEST(CodePages, Utf8Conversions) {
    EXPECT_EQ(Utf8ToWide("\xC3\xA9"
                         "a\xF0\x9F\x98\x80"),
              u"\u00E9a\U0001F600");
    EXPECT_EQ(WideToUtf8(u"\u00E9a\U0001F600"), "\xC3\xA9"
                                                "a\xF0\x9F\x98\x80");
    // The bad byte costs one U+FFFD, and decoding resumes at "a".
    EXPECT_EQ(Utf8ToWide("\xFF"
                         "a"),
              u"\uFFFDa");
    EXPECT_EQ(Utf8ToWide("\xC0\xAF"), u"\uFFFD\uFFFD"); // overlong form refused
    // A surrogate without its partner becomes U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(WideToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}
