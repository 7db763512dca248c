#pragma once

// Conversions between the 8-bit code pages the program works in and Unicode.
// ANSI is Windows-1252 (TAnsiString, platform/AnsiString.h), OEM is code page
// 850, as on a Spanish Windows system, whatever the machine's own settings.
// UTF-8 is a plain std::string and UTF-16 a std::u16string. On Linux the
// tables come from glibc's iconv; on Windows the system converts.

#include "platform/AnsiString.h"

#include <string>
#include <string_view>

namespace codepages {

// Windows-1252 to UTF-16. The five bytes that Windows-1252 leaves undefined
// map to the code point of the same value, as Windows does.
std::u16string AnsiToWide(TAnsiStringView ansi);

// UTF-16 to Windows-1252; a character outside the code page becomes '?'.
TAnsiString WideToAnsi(std::u16string_view wide);

// Code page 850 bytes (an archive's item names) to UTF-16.
std::u16string OemToWide(std::string_view oem);

// Code page 850 to Windows-1252, character by character; a character that
// Windows-1252 lacks becomes '?'.
TAnsiString OemToAnsi(std::string_view oem);

// UTF-8 <-> UTF-16. Invalid UTF-8 sequences become U+FFFD; unpaired
// surrogates become U+FFFD in UTF-8.
std::u16string Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::u16string_view wide);

// Windows-1252 <-> UTF-8, for the boxes, logs and terminals; a character
// outside Windows-1252 becomes '?'.
std::string AnsiToUtf8(TAnsiStringView ansi);
TAnsiString Utf8ToAnsi(std::string_view utf8);

} // namespace codepages
