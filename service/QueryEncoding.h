#pragma once

// The only encodings applied to the values that the program sends to the
// download service, and the form in which a query value goes on the wire.
// The values are Windows-1252 text; the URLs they go into are ASCII.

#include "platform/AnsiString.h"

#include <span>
#include <string>
#include <string_view>

// Every space becomes "%20"; nothing else changes.
TAnsiString EncodeSpaces(TAnsiStringView value);

// The 19 characters of the accent table become their table texts (UTF-8
// percent escapes, the apostrophe becoming the acute accent's); nothing else
// changes.
TAnsiString EncodeAccents(TAnsiStringView value);

// A value that is exactly "." becomes empty; any other is returned unchanged.
TAnsiString DotAsEmpty(TAnsiStringView value);

// Whether a query value is one of those that receive EncodeAccents.
enum class TAccentTable { NotApplied, Applied };

// The value as it goes into a query, made in one pass so that no character
// can break the request (RFC 3986): a space becomes "%20"; with the accent
// table applied, a character of the table becomes its table text; ASCII
// letters, digits and - . _ ~ / : , ; @ ! $ ( ) * ' stay; every other
// character becomes the upper-case percent escapes of its UTF-8 encoding.
std::string QueryWireForm(TAnsiStringView value, TAccentTable accents);

struct TQueryParam {
    std::string_view Key;
    TAnsiStringView Value;
    TAccentTable Accents = TAccentTable::NotApplied;
};

// base + script + "?" + key=value pairs joined by "&", in the given order,
// each value in its wire form.
std::string BuildQueryUrl(std::string_view base, std::string_view script,
                          std::span<const TQueryParam> params);
