/*
 * Matches a stored path against a mask in two layers. MatchesMask first rewrites the user's mask
 * and sets trailing dots aside, then calls WildcardMatch, which cuts both strings at a zero and
 * runs the recursive WildcardWalk. A mask that ended in a dot needs a further test of the name's
 * extension after the walk succeeds.
 */
#include "archive/MaskMatching.h"

#include "platform/WideCase.h"

#include <string>

namespace {

std::u16string_view UpToZero(std::u16string_view text) {
    return text.substr(0, text.find(u'\0'));
}

bool SameCharacter(char16_t a, char16_t b, bool ignoreCase) {
    return ignoreCase ? widecase::SameChar(a, b) : a == b;
}

bool WildcardWalk(std::u16string_view text, std::u16string_view mask, bool ignoreCase) {
    if (mask == u"*.*") {
        return true;
    }
    std::size_t t = 0;
    std::size_t m = 0;
    for (;;) {
        // Tested before the end of the text, so that a final star can match nothing: "ab" fits
        // "ab*".
        if (mask.substr(m) == u"*") {
            return true;
        }
        if (t == text.size()) {
            return m == mask.size();
        }
        if (m == mask.size()) {
            return false;
        }
        if (mask[m] == u'*') {
            // Every split but the one that leaves the text empty: a rest of the
            // mask that could match nothing is all stars and was caught above.
            const std::u16string_view rest = mask.substr(m + 1);
            // Tries the rest of the mask at each later position. For "a.txt" and "*.txt" the rest
            // ".txt" fails at "a" and fits at the dot. Each further star nests another such loop,
            // so masks with many stars can be slow.
            for (std::size_t k = t; k < text.size(); ++k) {
                if (WildcardWalk(text.substr(k), rest, ignoreCase)) {
                    return true;
                }
            }
            return false;
        }
        if (mask[m] != u'?' && !SameCharacter(text[t], mask[m], ignoreCase)) {
            return false;
        }
        ++t;
        ++m;
    }
}

// The extension is the text from the last dot on, when that dot belongs to the
// file-name part of the path.
std::u16string_view Extension(std::u16string_view name) {
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        return {};
    }
    const std::size_t separator = name.find_last_of(u"\\:");
    // In "docs.d\readme" the last dot belongs to the folder, so the name has no extension.
    if (separator != std::u16string_view::npos && separator > dot) {
        return {};
    }
    return name.substr(dot);
}

} // namespace

bool WildcardMatch(std::u16string_view text, std::u16string_view mask, bool ignoreCase) {
    return WildcardWalk(UpToZero(text), UpToZero(mask), ignoreCase);
}

bool MatchesMask(std::u16string_view name, std::u16string_view mask) {
    if (mask.empty()) {
        return false;
    }
    std::u16string pattern(mask);
    if (const std::size_t at = mask.find(u"*.*"); at != std::u16string_view::npos) {
        // Keeps the star and skips the ".*" after it: "docs\*.*" becomes "docs\*", which also
        // finds names without a dot.
        pattern = std::u16string(mask.substr(0, at + 1)).append(mask.substr(at + 3));
    }
    const bool maskEndsWithDot = mask.back() == u'.';
    if (maskEndsWithDot) {
        // The dot is taken off so that "*." runs as "*"; the extension test below then rejects
        // "a.txt" but accepts "readme".
        pattern.pop_back();
    }
    const bool nameEndsWithDot = !name.empty() && name.back() == u'.';
    const std::u16string_view compared = nameEndsWithDot ? name.substr(0, name.size() - 1) : name;
    bool matched = WildcardMatch(compared, pattern, true);
    if (matched && maskEndsWithDot) {
        // Looks at the full name, not the shortened one, so "readme." yields "." and has to be
        // accepted explicitly.
        const std::u16string_view extension = Extension(name);
        matched = extension.empty() || extension == u".";
    }
    return matched;
}
