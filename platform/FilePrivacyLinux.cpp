#include "platform/FilePrivacy.h"

#include "platform/CodePages.h"

#include <sys/stat.h>

namespace platform {

bool OpenToOthers(std::u16string_view path) {
    struct stat status {};
    // The file itself, not a link to it: a link's own bits say nothing.
    if (::stat(codepages::WideToUtf8(path).c_str(), &status) != 0) {
        return false; // the read that follows says why it cannot be had
    }
    return (status.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace platform
