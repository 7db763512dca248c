// Windows-1252 captions as Qt widgets show them.
#include "app/qt/WidgetText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

struct CaptionCase {
    TAnsiStringView Ansi;
    const char16_t* Button; // line breaks only
    const char16_t* Label;  // and trailing blanks of a line kept for centring
};

void PrintTo(const CaptionCase& row, std::ostream* out) {
    *out << ::testing::PrintToString(row.Ansi);
}

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, BreakLinesAtCarriageReturnsAndKeepTrailingBlanksOnLabels) {
    const CaptionCase& row = GetParam();
    // Both functions get the same input, so a row whose two expected texts differ shows exactly
    // what labels add.
    EXPECT_EQ(CaptionText(row.Ansi), QString::fromUtf16(row.Button));
    EXPECT_EQ(LabelText(row.Ansi), QString::fromUtf16(row.Label));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Captions,
    ::testing::Values(CaptionCase{""_ansi, u"", u""}, CaptionCase{"..."_ansi, u"...", u"..."},
                      CaptionCase{"a\rb"_ansi, u"a\nb", u"a\nb"},
                      CaptionCase{"a\r\nb"_ansi, u"a\nb", u"a\nb"},
                      CaptionCase{"\r\r"_ansi, u"\n\n", u"\n\n"},
                      CaptionCase{"  en medio  \r fin "_ansi, u"  en medio  \n fin ",
                                  u"  en medio\u00a0\u00a0\n fin\u00a0"},
                      CaptionCase{"dos  palabras"_ansi, u"dos  palabras", u"dos  palabras"},
                      CaptionCase{"\xA1S\xED! 29\x80"_ansi, u"\u00a1S\u00ed! 29\u20ac",
                                  u"\u00a1S\u00ed! 29\u20ac"}));
