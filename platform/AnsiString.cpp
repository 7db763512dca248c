/*
 * Joins two Windows-1252 texts byte for byte into one new string, and shows such a text in quotes
 * after converting it to UTF-8.
 */
#include "platform/AnsiString.h"

#include "platform/CodePages.h"

#include <ostream>

TAnsiString operator+(TAnsiStringView a, TAnsiStringView b) {
    std::string bytes;
    bytes.reserve(a.size() + b.size());
    bytes.append(a.Bytes()).append(b.Bytes());
    return TAnsiString(std::move(bytes));
}

void PrintTo(const TAnsiStringView& text, std::ostream* out) {
    *out << '"' << codepages::AnsiToUtf8(text) << '"';
}

void PrintTo(const TAnsiString& text, std::ostream* out) {
    PrintTo(TAnsiStringView(text), out);
}
