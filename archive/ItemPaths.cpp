/*
 * Rewrites and tests item paths as UTF-16 strings, without touching the files they name. The
 * functions work on backslash paths, and ConfineToDestination converts slashes itself before it
 * splits. Only StoredPath, HasUnsafeName and ToFileSystemPath ask the platform anything, so the
 * Windows rules below them give the same answer on every system. The functions that return views
 * point into the caller's characters, which must outlive the result.
 */
#include "archive/ItemPaths.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

void DropLeadingSeparators(std::u16string& path) {
    // A path of separators alone gives npos here, and erasing that many characters leaves it
    // empty.
    path.erase(0, path.find_first_not_of(u'\\'));
}

std::u16string_view WithoutTrailingDotsAndSpaces(std::u16string_view name) {
    const std::size_t last = name.find_last_not_of(u". ");
    return name.substr(0, last == std::u16string_view::npos ? 0 : last + 1);
}

// Only text is folded, so upper must already be in upper case; different lengths never match.
bool EqualsAsciiIgnoringCase(std::u16string_view text, std::u16string_view upper) {
    return std::equal(text.begin(), text.end(), upper.begin(), upper.end(),
                      [](char16_t c, char16_t u) {
                          return (c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c) == u;
                      });
}

bool IsDeviceDigit(char16_t c) {
    return (c >= u'1' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3';
}

// The names of a backslash path, with the separator after each (none after the last).
template <typename TVisit> void ForEachName(std::u16string_view path, TVisit visit) {
    // A path ending in a backslash gives one last empty name, and an empty path gives just that
    // one, so visitors must cope with empty names.
    for (;;) {
        const std::size_t end = path.find(u'\\');
        if (end == std::u16string_view::npos) {
            visit(path, false);
            return;
        }
        visit(path.substr(0, end), true);
        path.remove_prefix(end + 1);
    }
}

} // namespace

std::u16string WindowsStoredPath(std::u16string_view path) {
    constexpr std::u16string_view DataStream = u"::$DATA";
    std::u16string stored;
    ForEachName(path, [&stored, DataStream](std::u16string_view name, bool separated) {
        name = WithoutTrailingDotsAndSpaces(name);
        // Trimming comes first so that "x.dll::$DATA. " still shows its suffix; the second trim
        // then handles what stood before it, as in "x.dll .::$DATA".
        if (!separated && name.size() >= DataStream.size() &&
            EqualsAsciiIgnoringCase(name.substr(name.size() - DataStream.size()), DataStream)) {
            name = WithoutTrailingDotsAndSpaces(name.substr(0, name.size() - DataStream.size()));
        }
        // Skipping the separator too turns "a\. .\b" into "a\b" rather than "a\\b".
        if (!name.empty()) {
            stored.append(name);
            if (separated) {
                stored.push_back(u'\\');
            }
        }
    });
    return stored;
}

bool IsWindowsDeviceOrStream(std::u16string_view name) {
    if (name.find(u':') != std::u16string_view::npos) {
        return true;
    }
    // The device is the part before the first dot, trailing spaces aside.
    std::u16string_view base = name.substr(0, name.find(u'.'));
    // "nul .txt" gives "nul " and then "nul". For spaces alone npos + 1 wraps to 0, which leaves
    // an empty base.
    base = base.substr(0, base.find_last_not_of(u' ') + 1);
    for (const std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL"}) {
        if (EqualsAsciiIgnoringCase(base, device)) {
            return true;
        }
    }
    // The length test must come first, as it keeps base[3] in range; it also rules out "COM10".
    return base.size() == 4 && IsDeviceDigit(base[3]) &&
           (EqualsAsciiIgnoringCase(base.substr(0, 3), u"COM") ||
            EqualsAsciiIgnoringCase(base.substr(0, 3), u"LPT"));
}

std::u16string StoredPath(std::u16string path) {
    return platform::HasWindowsNameRules() ? WindowsStoredPath(path) : std::move(path);
}

bool HasUnsafeName(std::u16string_view path) {
    if (!platform::HasWindowsNameRules()) {
        return false;
    }
    bool unsafe = false;
    ForEachName(path, [&unsafe](std::u16string_view name, bool) {
        unsafe = unsafe || (!name.empty() && IsWindowsDeviceOrStream(name));
    });
    return unsafe;
}

std::u16string WithBackslashes(std::u16string_view name) {
    std::u16string path(name);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

std::u16string ConfineToDestination(std::u16string_view name) {
    // An event handler may hand back "/" separators; on this system they are real ones.
    std::u16string path = WithBackslashes(name);
    // The prefix goes before the separators: "C:\a" becomes "\a", whose backslash the next step
    // removes.
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':') {
        path.erase(0, 2);
    }
    DropLeadingSeparators(path);
    std::u16string confined;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(u'\\', start);
        const std::u16string_view segment = std::u16string_view(path).substr(
            start, end == std::u16string::npos ? end : end - start);
        // A ".." is dropped, not resolved, so "a\..\b" becomes "a\b" and the folder before it
        // stays.
        if (segment != u"." && segment != u"..") {
            confined.append(segment);
            if (end != std::u16string::npos) {
                confined.push_back(u'\\');
            }
        }
        if (end == std::u16string::npos) {
            break;
        }
        start = end + 1;
    }
    // Dropping segments can bring a separator to the front again: "..\\a" has an empty second
    // segment, which leaves "\a".
    DropLeadingSeparators(confined);
    return confined;
}

std::u16string_view FolderPart(std::u16string_view path) {
    const std::size_t last = path.find_last_of(u"\\:");
    return last == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, last + 1);
}

std::u16string_view NamePart(std::u16string_view path) {
    return path.substr(FolderPart(path).size());
}

TOutputPath SplitOutputPath(std::u16string_view path) {
    const std::size_t last = path.rfind(u'\\');
    const std::size_t cut = last == std::u16string_view::npos ? 0 : last + 1;
    return {path.substr(0, cut), path.substr(cut)};
}

std::u16string ToFileSystemPath(std::u16string_view folder, std::u16string_view relative) {
    std::u16string path(folder);
    path.append(relative);
    // Only the appended part is converted; the folder keeps its own characters. No separator is
    // put between the two, so folder must already end with one.
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), u'\\',
                 platform::PathSeparator());
    return path;
}
