/*
 * Runs a program to its end on Windows and gathers its exit code, its peak memory and what it
 * wrote. The output goes to two files in a temporary folder rather than through pipes, so a
 * program that writes a lot cannot block on a full pipe while this side only waits. The handles
 * live in an inner block, and the files are read after it has closed them.
 */
#include "tests/common/RunProcess.h"

#include "platform/KernelHandleWindows.h"
#include "platform/WideTextWindows.h"
#include "tests/common/CommandLineWindows.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <cwchar>
#include <stdexcept>
#include <windows.h>

#include <psapi.h> // after windows.h, which it needs

namespace ziptest {

namespace {

platform::TWin32Handle OutputFile(const std::filesystem::path& path) {
    // TRUE makes the handle inheritable. Without it the started program would get a handle number
    // that means nothing in its own process.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    platform::TWin32Handle file =
        platform::OwnHandle(::CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw std::runtime_error("cannot create " + path.string());
    }
    return file;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const TEnvironment& extra) {
    TempDir dir;
    std::wstring commandLine = CommandLineOf(argv);
    ProcessResult result;
    {
        // The program inherits the two files as its standard output and error;
        // they are read once it and these handles have let go of them.
        const platform::TWin32Handle out = OutputFile(dir / "out");
        const platform::TWin32Handle err = OutputFile(dir / "err");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out.get();
        startup.hStdError = err.get();
        PROCESS_INFORMATION started{};
        // The test's own variables, less those replaced, then the extra ones;
        // each ended by a zero, the block by another.
        std::wstring environment;
        if (!extra.empty()) {
            const LPWCH own = ::GetEnvironmentStringsW();
            for (const wchar_t* at = own; *at != L'\0'; at += std::wcslen(at) + 1) {
                const std::wstring variable = at;
                // The search starts at index 1 because Windows keeps each drive's current folder
                // in a variable whose name begins with "=": "=C:=C:\work" gives the name "=C:",
                // not an empty one.
                const std::wstring name = variable.substr(0, variable.find(L'=', 1));
                bool replaced = false;
                for (const auto& [extraName, value] : extra) {
                    // Windows compares variable names without regard to case, so an extra "Path"
                    // replaces the test's own "PATH".
                    replaced = replaced || _wcsicmp(platform::WideFromUtf8(extraName).c_str(),
                                                    name.c_str()) == 0;
                }
                if (!replaced) {
                    environment += variable + L'\0';
                }
            }
            ::FreeEnvironmentStringsW(own);
            for (const auto& [name, value] : extra) {
                // A name without a value removes the variable: its own entry was left out above
                // and nothing is added here.
                if (value) {
                    environment += platform::WideFromUtf8(name + "=" + *value) + L'\0';
                }
            }
            environment += L'\0';
        }
        // CreateProcessW may write into the command line, hence the mutable buffer. A null
        // environment, used when there are no extras, lets the program inherit the test's.
        if (!::CreateProcessW(
                nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                environment.empty() ? nullptr : environment.data(), nullptr, &startup, &started)) {
            throw std::runtime_error("cannot start " + argv.at(0) + " (Windows error " +
                                     std::to_string(::GetLastError()) + ")");
        }
        const platform::TWin32Handle process(started.hProcess);
        const platform::TWin32Handle thread(started.hThread);
        ::WaitForSingleObject(process.get(), INFINITE);
        DWORD exitCode = 0;
        if (::GetExitCodeProcess(process.get(), &exitCode)) {
            // Codes above the int range turn negative: 0xC0000005, an access violation, reads as
            // -1073741819.
            result.ExitCode = static_cast<int>(exitCode);
        }
        PROCESS_MEMORY_COUNTERS memory{};
        if (::GetProcessMemoryInfo(process.get(), &memory, sizeof memory)) {
            // The peak is counted in bytes: 10485760 becomes 10240.
            result.MaxRssKb = static_cast<long>(memory.PeakWorkingSetSize / 1024);
        }
    }
    result.Out = ReadFile(dir / "out");
    result.Err = ReadFile(dir / "err");
    return result;
}

} // namespace ziptest
