#include "platform/MoveIntoPlace.h"

#include "platform/HeldFileWindows.h"
#include "platform/WideTextWindows.h"

namespace platform {

std::error_code MoveIntoPlace(std::u16string_view from, std::u16string_view to) {
    const std::wstring source = SystemPath(from);
    const std::wstring target = SystemPath(to);
    if (!RetryWhileHeld([&] {
            return ::MoveFileExW(source.c_str(), target.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        })) {
        return {static_cast<int>(::GetLastError()), std::system_category()};
    }
    return {};
}

} // namespace platform
