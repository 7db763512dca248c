#pragma once

// An owned Win32 kernel handle, for the Windows implementations only: closed
// once by its destructor. A failed open (INVALID_HANDLE_VALUE) owns nothing.

#include <memory>
#include <windows.h>

namespace platform {

struct TCloseHandle {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

using TWin32Handle = std::unique_ptr<void, TCloseHandle>;

inline TWin32Handle OwnHandle(HANDLE handle) {
    return TWin32Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

} // namespace platform
