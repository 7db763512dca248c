/*
 * Splits the process's UTF-16 command line and converts each argument to UTF-8, falling back to
 * argv as given if the split fails.
 */
#include "platform/ProgramArguments.h"

#include "platform/CodePages.h"

#include <memory>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace platform {

namespace {

// CommandLineToArgvW returns the pointers and strings as one block, so a single LocalFree releases
// both.
struct TLocalFree {
    void operator()(LPWSTR* block) const { ::LocalFree(block); }
};

} // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<LPWSTR, TLocalFree> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!wide) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    // The split's own count is the bound here; argc belongs to the other parsing.
    for (int i = 0; i < count; ++i) {
        const std::wstring_view argument(wide.get()[i]);
        arguments.push_back(
            codepages::WideToUtf8(std::u16string(argument.begin(), argument.end())));
    }
    return arguments;
}

bool TakesSlashSwitches() {
    return true;
}

} // namespace platform
