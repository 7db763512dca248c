#include "archive/ItemPaths.h"

#include "platform/CodePages.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace {

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

void DropLeadingSeparators(std::u16string& path) {
    path.erase(0, path.find_first_not_of(u'\\'));
}

} // namespace

std::u16string WithBackslashes(std::u16string_view name) {
    std::u16string path(name);
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

std::u16string ConfineToDestination(std::u16string_view name) {
    // An event handler may hand back "/" separators; on this system they are real ones.
    std::u16string path = WithBackslashes(name);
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

std::string ToFileSystemPath(std::u16string_view folder, std::u16string_view relative) {
    std::u16string path(folder);
    path.append(relative);
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), u'\\',
                 platform::PathSeparator());
    return codepages::WideToUtf8(path);
}
