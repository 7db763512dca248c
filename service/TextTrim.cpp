#include "service/TextTrim.h"

namespace {
bool IsBlank(char c) {
    // Without the cast, characters from 128 up could be negative and count as blank.
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

TAnsiString Trim(TAnsiStringView ansi) {
    std::string_view text = ansi.Bytes();
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return TAnsiStringView(text);
}
