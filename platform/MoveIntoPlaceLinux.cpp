#include "platform/MoveIntoPlace.h"

#include "platform/CodePages.h"

#include <cerrno>
#include <cstdio>

namespace platform {

std::error_code MoveIntoPlace(std::u16string_view from, std::u16string_view to) {
    if (std::rename(codepages::WideToUtf8(from).c_str(), codepages::WideToUtf8(to).c_str()) != 0) {
        return {errno, std::generic_category()};
    }
    return {};
}

} // namespace platform
