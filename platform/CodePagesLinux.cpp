// The code pages through glibc's iconv: each table is built once, byte by
// byte, and then used for every conversion.
#include "platform/CodePages.h"

#include <array>
#include <iconv.h>
#include <stdexcept>
#include <unordered_map>

namespace codepages {
namespace {

using ByteTable = std::array<char16_t, 256>;

// One byte through iconv; 0 when the code page does not define it.
char16_t DecodeByte(iconv_t cd, unsigned char byte) {
    char in = static_cast<char>(byte);
    char out[4] = {};
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    // Puts the descriptor back in its initial state, since BuildTable uses the same one for all
    // 256 bytes and an earlier byte may have failed.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Exactly one UTF-16 unit must come out, so two of the four output bytes stay free.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 2) {
        return 0;
    }
    // Joined low byte first, as UTF-16LE has it, whatever the machine's own byte order; the
    // unsigned casts stop a high byte from spreading its sign.
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 (static_cast<unsigned char>(out[1]) << 8));
}

ByteTable BuildTable(const char* codePage) {
    iconv_t cd = iconv_open("UTF-16LE", codePage);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert from ") + codePage);
    }
    ByteTable table{};
    for (int b = 0; b < 256; ++b) {
        char16_t c = DecodeByte(cd, static_cast<unsigned char>(b));
        // A 0 from DecodeByte means "undefined" except for byte 0 itself, so an undefined byte
        // keeps its own value: 0x81 becomes U+0081.
        table[b] = c != 0 || b == 0 ? c : static_cast<char16_t>(b);
    }
    iconv_close(cd);
    return table;
}

const ByteTable& AnsiTable() {
    // Built on the first call, and only once even with several threads; if BuildTable throws, the
    // next call tries again.
    static const ByteTable table = BuildTable("CP1252");
    return table;
}

const ByteTable& OemTable() {
    static const ByteTable table = BuildTable("CP850");
    return table;
}

const std::unordered_map<char16_t, char>& AnsiReverse() {
    static const auto reverse = [] {
        std::unordered_map<char16_t, char> map;
        const ByteTable& t = AnsiTable();
        for (int b = 0; b < 256; ++b) {
            // Built from the same table that decodes, so the undefined bytes also find their way
            // back: U+0081 returns to 0x81.
            map.emplace(t[b], static_cast<char>(b));
        }
        return map;
    }();
    return reverse;
}

std::u16string Decode(std::string_view bytes, const ByteTable& table) {
    std::u16string out;
    out.reserve(bytes.size());
    // The unsigned type matters: a plain char above 127 could be negative and index outside the
    // table.
    for (unsigned char b : bytes) {
        out.push_back(table[b]);
    }
    return out;
}

} // namespace

std::u16string AnsiToWide(TAnsiStringView ansi) {
    return Decode(ansi.Bytes(), AnsiTable());
}

std::u16string OemToWide(std::string_view oem) {
    return Decode(oem, OemTable());
}

TAnsiString WideToAnsi(std::u16string_view wide) {
    const auto& reverse = AnsiReverse();
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char16_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            ++i; // one character outside the code page, not two
            out.push_back('?');
            continue;
        }
        // An unpaired surrogate is not in the map either, so it too becomes '?'.
        auto it = reverse.find(c);
        out.push_back(it != reverse.end() ? it->second : '?');
    }
    return TAnsiString(std::move(out));
}

} // namespace codepages
