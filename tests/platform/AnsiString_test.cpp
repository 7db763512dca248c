// Windows-1252 text is a type of its own: no other string passes for it, nor
// it for one, except by an explicit construction or through the code pages.
#include "platform/AnsiString.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

template <typename A, typename B>
concept Comparable = requires(const A& a, const B& b) {
    a == b;
};

template <typename A, typename B>
concept Joinable = requires(const A& a, const B& b) {
    a + b;
};

// No implicit way in from other strings (UTF-8 text, bytes, a literal)...
static_assert(!std::is_convertible_v<std::string, TAnsiString>);
static_assert(!std::is_convertible_v<std::string_view, TAnsiStringView>);
static_assert(!std::is_convertible_v<const char*, TAnsiStringView>);
static_assert(!std::is_convertible_v<const char*, TAnsiString>);
static_assert(!std::is_constructible_v<TAnsiString, std::u16string>);
// ... and none out to them.
static_assert(!std::is_convertible_v<TAnsiString, std::string>);
static_assert(!std::is_convertible_v<TAnsiString, std::string_view>);
static_assert(!std::is_convertible_v<TAnsiStringView, std::string_view>);
static_assert(!Comparable<TAnsiString, std::string>);
static_assert(!Comparable<TAnsiStringView, const char*>);
static_assert(!Joinable<TAnsiString, std::string>);
static_assert(!Joinable<TAnsiStringView, const char*>);
// Bytes become the text explicitly; the two forms of it meet freely.
static_assert(std::is_constructible_v<TAnsiString, std::string>);
static_assert(std::is_constructible_v<TAnsiStringView, std::string_view>);
static_assert(std::is_convertible_v<TAnsiStringView, TAnsiString>);
static_assert(std::is_convertible_v<TAnsiString, TAnsiStringView>);
static_assert(Comparable<TAnsiString, TAnsiStringView>);
static_assert(Joinable<TAnsiString, TAnsiStringView>);

// The code pages take and give the text only as its type.
static_assert(!std::is_invocable_v<decltype(codepages::AnsiToWide), const std::string&>);
static_assert(!std::is_invocable_v<decltype(codepages::AnsiToUtf8), const std::string&>);
static_assert(!std::is_convertible_v<
              std::invoke_result_t<decltype(codepages::WideToAnsi), std::u16string>, std::string>);
static_assert(!std::is_convertible_v<
              std::invoke_result_t<decltype(codepages::Utf8ToAnsi), std::string>, std::string>);

// The window's fixed texts are constants.
constexpr TAnsiStringView Password = "Contrase\xF1"
                                     "a"_ansi;
static_assert(Password.size() == 10);
static_assert(Password.substr(8) == "\xF1"
                                    "a"_ansi);
static_assert(Password != "Contrasena"_ansi);

TEST(AnsiString, JoinsAndComparesAsItsBytes) {
    TAnsiString text = "Transfiriendo: "_ansi + TAnsiString(std::to_string(52428));
    text += " KB."_ansi;
    EXPECT_EQ(text, "Transfiriendo: 52428 KB."_ansi);
    EXPECT_EQ(text.Bytes(), "Transfiriendo: 52428 KB.");
    EXPECT_NE(text, "Transfiriendo: 52428 KB"_ansi);
    EXPECT_TRUE(TAnsiString().empty());
    EXPECT_EQ(TAnsiString(std::string("a\0b", 3)).size(), 3u);
}

// A temporary's bytes last as long as a loop over them.
TEST(AnsiString, ATemporarysBytesOutliveTheTemporary) {
    std::string seen;
    for (const char c : codepages::WideToAnsi(u"a\u00F1o \u20AC").Bytes()) {
        seen.push_back(c);
    }
    EXPECT_EQ(seen, "a\xF1o \x80");
}

// GoogleTest shows the text as UTF-8, not as bytes of another code page.
TEST(AnsiString, PrintsAsUtf8) {
    EXPECT_EQ(testing::PrintToString(Password), "\"Contrase\xC3\xB1"
                                                "a\"");
    EXPECT_EQ(testing::PrintToString(TAnsiString(Password)), "\"Contrase\xC3\xB1"
                                                             "a\"");
}

} // namespace
