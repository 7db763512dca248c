#pragma once

// What every program of the installation does first, for as long as it runs:
// on Windows, DLLs from System32 only (before anything can load one), then
// COM for the starting thread as a single-threaded apartment, for the shell
// link. Linux has neither: there it does nothing. Each entry point makes one:
//
//   int main() {
//       const platform::TProgramStart start;
//       ...
//   }

#include "platform/ComApartment.h"
#include "platform/DllSearch.h"

namespace platform {

class TProgramStart {
public:
    TProgramStart() = default;
    TProgramStart(const TProgramStart&) = delete;
    TProgramStart& operator=(const TProgramStart&) = delete;

private:
    // Members are made in this order: the DLL search is narrowed before COM
    // loads anything.
    struct TSystemDllsOnly {
        TSystemDllsOnly() { LoadDllsFromSystemOnly(); }
    } systemDlls_;
    TComApartment com_;
};

} // namespace platform
