// The three encodings of values sent to the download service (spaces, the
// accent table, a lone dot) and the one-pass wire form of query values.

#include "service/QueryEncoding.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace {

// The views point at string literals, which live as long as the program, so the table can be
// constexpr. Values are single bytes read as Windows-1252, where \x80 is the euro sign; Wire is
// the UTF-8 of each character, percent-escaped where needed.
struct TWireCase {
    const char* Name;
    TAnsiStringView Value;
    TAccentTable Accents;
    std::string_view Wire;
};

void PrintTo(const TWireCase& c, std::ostream* out) {
    *out << c.Name;
}

constexpr TAccentTable Applied = TAccentTable::Applied;
constexpr TAccentTable NotApplied = TAccentTable::NotApplied;

// The letter case of the hex digits shows which path a character took: the table gives \xE9 as
// %C3%a9, the general escape gives \xE1 as %C3%A1. "\xC1" and "BC" are separate literals because B
// and C are hex digits and would be read as part of the escape. The array's size must match the
// rows, as missing ones would become empty cases.
constexpr std::array<TWireCase, 17> WireCases{{
    {"NameWithAccentAndTilde", "Jos\xE9 Mu\xF1oz"_ansi, Applied, "Jos%C3%a9%20Mu%C3%B1oz"},
    {"ApostropheBecomesAcuteAccent", "D'Ors"_ansi, Applied, "D%C2%B4Ors"},
    {"CapitalAWithAcute", "\xC1ngel"_ansi, Applied, "%C3%81ngel"},
    {"PercentIsEscaped", "50%"_ansi, Applied, "50%25"},
    {"AmpersandCannotStartAParameter", "A&B"_ansi, Applied, "A%26B"},
    {"HashCannotCutTheQuery", "Ana # P\xE9rez"_ansi, Applied, "Ana%20%23%20P%C3%a9rez"},
    {"TabIsEscaped", "Ana\tRuiz"_ansi, Applied, "Ana%09Ruiz"},
    {"UUmlautOutsideTheTableGoesAsUtf8", "\xDCrsula"_ansi, Applied, "%C3%9Crsula"},
    {"PlusEqualsQuestionMark", "a+b=c?"_ansi, Applied, "a%2Bb%3Dc%3F"},
    {"EuroSign", "29\x80"_ansi, Applied, "29%E2%82%AC"},
    {"KeptPunctuation", "-._~/:,;@!$()*"_ansi, Applied, "-._~/:,;@!$()*"},
    {"LineBreakIsEscaped", "a\r\nb"_ansi, Applied, "a%0D%0Ab"},
    {"ApostropheStaysWithoutTheTable", "D'Ors"_ansi, NotApplied, "D'Ors"},
    {"AccentWithoutTheTableIsUpperCaseUtf8", "\xE1rbol"_ansi, NotApplied, "%C3%A1rbol"},
    {"SpaceInAPassword", "a bc"_ansi, NotApplied, "a%20bc"},
    {"CapitalIdentifierAccent",
     "\xC1"
     "BC"_ansi,
     NotApplied, "%C3%81BC"},
    {"EmptyValue", ""_ansi, Applied, ""},
}};

class QueryWireFormTable : public ::testing::TestWithParam<TWireCase> {};

TEST_P(QueryWireFormTable, GivesTheEscapedForm) {
    const TWireCase& c = GetParam();
    EXPECT_EQ(QueryWireForm(c.Value, c.Accents), c.Wire);
}

INSTANTIATE_TEST_SUITE_P(Values, QueryWireFormTable, ::testing::ValuesIn(WireCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every character of the accent table among spaces and plain characters: the
// wire form is exactly what EncodeSpaces then EncodeAccents give.
TEST(QueryWireForm, MatchesSpacesThenAccentTableOnTheirOwnCharacters) {
    // The 19 characters that the row-by-row test of EncodeAccents below lists with their texts.
    const TAnsiStringView table = "\xE1\xE0\xE9\xED\xF3\xFA\xFC\xC1\xC9\xCD\xD3\xDA\xF1\xD1\xBA\xAA"
                                  "\xC7\xE7'"_ansi;
    const TAnsiString value = "Mar\xED"
                              "a Jos\xE9 "_ansi +
                              table + " abcXYZ 0123 -._/"_ansi;
    // Holds only for values made of such characters: a "%" would become %25 in the wire form,
    // while the two separate steps leave it alone.
    EXPECT_EQ(QueryWireForm(value, Applied), EncodeAccents(EncodeSpaces(value)).Bytes());
}

// A %20 already present is kept as it is, so encoding a value twice changes nothing more.
TEST(EncodeSpaces, ReplacesEverySpaceAndNothingElse) {
    EXPECT_EQ(EncodeSpaces("  a b\t\r\n%20 "_ansi), "%20%20a%20b\t\r\n%20%20"_ansi);
}

struct TAccentRow {
    char Character;
    std::string_view Text;
};

// The mixed case is part of what is checked: \xED gives %C3%ad but \xCD gives %C3%8D.
TEST(EncodeAccents, ReplacesEachTableCharacterWithItsTextAsWritten) {
    constexpr std::array<TAccentRow, 19> Rows{{
        {'\xE1', "%C3%a1"}, {'\xE0', "%C3%a0"}, {'\xE9', "%C3%a9"}, {'\xED', "%C3%ad"},
        {'\xF3', "%C3%b3"}, {'\xFA', "%C3%ba"}, {'\xFC', "%C3%bc"}, {'\xC1', "%C3%81"},
        {'\xC9', "%C3%89"}, {'\xCD', "%C3%8D"}, {'\xD3', "%C3%93"}, {'\xDA', "%C3%9A"},
        {'\xF1', "%C3%B1"}, {'\xD1', "%C3%91"}, {'\xBA', "%C2%BA"}, {'\xAA', "%C2%AA"},
        {'\xC7', "%C3%87"}, {'\xE7', "%C3%A7"}, {'\'', "%C2%B4"},
    }};
    for (const TAccentRow& row : Rows) {
        // Each character comes twice, so replacing only the first occurrence would fail.
        const TAnsiString value(std::string("x") + row.Character + "y" + row.Character);
        // The message casts through unsigned char to show \xE1 as 225, not as a negative number
        // where char is signed.
        EXPECT_EQ(EncodeAccents(value).Bytes(),
                  "x" + std::string(row.Text) + "y" + std::string(row.Text))
            << "row of character " << static_cast<int>(static_cast<unsigned char>(row.Character));
    }
}

// Accented letters outside the table stay single bytes here, and so do "%" and "&"; escaping those
// is left to QueryWireForm.
TEST(EncodeAccents, LeavesEveryOtherCharacterAlone) {
    const TAnsiStringView others = "\xE8\xF2\xE2\xF6\xDC\xC0 %&=+#?/\t"_ansi;
    EXPECT_EQ(EncodeAccents(others), others);
}

// The match is on the whole value: a dot with a blank beside it is kept.
TEST(DotAsEmpty, EmptiesOnlyASingleFullStop) {
    EXPECT_EQ(DotAsEmpty("."_ansi), ""_ansi);
    for (const TAnsiStringView kept : {".."_ansi, ""_ansi, " ."_ansi, ". "_ansi, "Madrid"_ansi}) {
        EXPECT_EQ(DotAsEmpty(kept), kept);
    }
}

// The base brings its own final slash. Each parameter carries its own table setting, and the "&"
// inside a value becomes %26, so the only bare one separates the parameters.
TEST(BuildQueryUrl, JoinsKeysAndWireFormsInOrder) {
    const std::array<TQueryParam, 2> params{
        {{"id", "a&b"_ansi, NotApplied}, {"n", "\xD1"_ansi, Applied}}};
    EXPECT_EQ(BuildQueryUrl("http://h/s/", "f.php", params), "http://h/s/f.php?id=a%26b&n=%C3%91");
}

} // namespace
