#pragma once

// A failed Windows call as an exception: the call's name and the code that
// GetLastError gave, with the system's text for it.

#include <windows.h>

#include <stdexcept>
#include <string_view>

class EWin32Error : public std::runtime_error {
public:
    EWin32Error(std::string_view operation, DWORD code);
    DWORD Code() const { return code_; }

private:
    DWORD code_;
};

// Throws EWin32Error for the last error when ok is false.
void CheckWin32(bool ok, std::string_view operation);

// The handle, or EWin32Error for the last error when it is null.
template <typename Handle> Handle CheckedHandle(Handle handle, std::string_view operation) {
    CheckWin32(handle != nullptr, operation);
    return handle;
}
