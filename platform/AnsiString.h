#pragma once

// Windows-1252 text, one byte a character: the window's texts, what the person
// types into it, what the service is sent and answers, and the archive
// component's passwords. It has types of its own so that no other string can
// pass for it, nor it for another: in this program a std::string of text is
// UTF-8 (exception messages, the error box, logs, terminals) and a path is
// UTF-16 (std::u16string). Bytes become Windows-1252 text only explicitly
// (TAnsiString(bytes), TAnsiStringView(bytes), "..."_ansi); the text becomes
// other text only through the code pages (platform/CodePages.h), and its bytes
// are taken out only by name (Bytes()), where a format or a peer wants exactly
// those bytes (a query, a hash, the ZIP password's keys, a PDF's WinAnsi text).
//
//   inline constexpr TAnsiStringView Close = "Cerrar"_ansi;
//   TAnsiString size = "Transfiriendo: "_ansi + TAnsiString(std::to_string(kb));
//   std::u16string wide = codepages::AnsiToWide(label);

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

// A Windows-1252 text that lies elsewhere, as std::string_view does; the
// window's fixed texts are constexpr values of it.
class TAnsiStringView {
public:
    constexpr TAnsiStringView() noexcept = default;
    constexpr explicit TAnsiStringView(std::string_view bytes) noexcept : bytes_(bytes) {}

    constexpr std::string_view Bytes() const noexcept { return bytes_; }
    constexpr bool empty() const noexcept { return bytes_.empty(); }
    constexpr std::size_t size() const noexcept { return bytes_.size(); }
    constexpr TAnsiStringView substr(std::size_t position,
                                     std::size_t count = std::string_view::npos) const {
        return TAnsiStringView(bytes_.substr(position, count));
    }

private:
    std::string_view bytes_;
};

// A Windows-1252 text of its own, as std::string is.
class TAnsiString {
public:
    TAnsiString() = default;
    explicit TAnsiString(std::string bytes) noexcept : bytes_(std::move(bytes)) {}
    // The same encoding on both sides: no conversion to make explicit.
    TAnsiString(TAnsiStringView text) : bytes_(text.Bytes()) {}

    operator TAnsiStringView() const noexcept { return TAnsiStringView(bytes_); }

    const std::string& Bytes() const& noexcept { return bytes_; }
    // A temporary hands its bytes over, so that `for (char c : f().Bytes())`
    // never reads bytes already gone.
    std::string Bytes() && noexcept { return std::move(bytes_); }
    bool empty() const noexcept { return bytes_.empty(); }
    std::size_t size() const noexcept { return bytes_.size(); }

    TAnsiString& operator+=(TAnsiStringView text) {
        bytes_.append(text.Bytes());
        return *this;
    }

private:
    std::string bytes_;
};

constexpr bool operator==(TAnsiStringView a, TAnsiStringView b) noexcept {
    return a.Bytes() == b.Bytes();
}

TAnsiString operator+(TAnsiStringView a, TAnsiStringView b);

// "Contrase\xF1" "a"_ansi: the bytes of a literal as Windows-1252 text. Bytes
// above 127 are written as escapes, so that the sources stay plain ASCII.
constexpr TAnsiStringView operator""_ansi(const char* bytes, std::size_t size) noexcept {
    return TAnsiStringView(std::string_view(bytes, size));
}

// How GoogleTest shows the text in a failure: as UTF-8, in quotes.
void PrintTo(const TAnsiStringView& text, std::ostream* out);
void PrintTo(const TAnsiString& text, std::ostream* out);
