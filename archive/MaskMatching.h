#pragma once

// Matching of stored item paths against file masks ("*.*", "*.dll", "docs\*").
// Paths use backslashes; "*" also matches backslashes, so a mask is always
// compared with the whole stored path.

#include <string_view>

// The classic DOS-style wildcard walk: "*" any run of characters (tried at
// every position but the very end of the text), "?" any one character. A mask
// of exactly "*.*" matches everything. Both strings end at their first zero
// code unit, if any.
bool WildcardMatch(std::u16string_view text, std::u16string_view mask, bool ignoreCase);

// A mask as the user writes it: the first "*.*" means "*", and a mask ending in
// "." asks for names without an extension. A trailing dot of the name is ignored.
// Case never matters.
bool MatchesMask(std::u16string_view name, std::u16string_view mask);
