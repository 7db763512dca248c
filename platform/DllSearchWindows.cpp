// SetDefaultDllDirectories, and no current folder in the search of the calls
// that still take one.
#include "platform/DllSearch.h"

#include <windows.h>

namespace platform {

void LoadDllsFromSystemOnly() {
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
}

} // namespace platform
