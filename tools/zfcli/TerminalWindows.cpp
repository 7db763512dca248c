/*
 * Implements the terminal functions with the Win32 console API and takes the arguments from the
 * UTF-16 command line. The echo guard saves the whole console mode and restores it only if
 * switching echo off succeeded.
 */
#include "Terminal.h"

#include "platform/CodePages.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

namespace {

// GetConsoleMode fails for files and pipes, which makes it a test for a real console.
bool IsConsole(DWORD which) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

// CommandLineToArgvW returns the pointer array and its strings in one block, so a single LocalFree
// releases both.
struct TLocalFree {
    void operator()(LPWSTR* block) const { ::LocalFree(block); }
};

} // namespace

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    const std::unique_ptr<LPWSTR, TLocalFree> wide(
        ::CommandLineToArgvW(::GetCommandLineW(), &count));
    if (!wide) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        // wchar_t is 16 bits wide on Windows, so copying unit by unit into char16_t keeps
        // surrogate pairs intact.
        const std::wstring_view argument(wide.get()[i]);
        arguments.push_back(
            codepages::WideToUtf8(std::u16string(argument.begin(), argument.end())));
    }
    return arguments;
}

void UseBinaryStandardStreams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

bool InputIsTerminal() {
    return IsConsole(STD_INPUT_HANDLE);
}

bool ErrorIsTerminal() {
    return IsConsole(STD_ERROR_HANDLE);
}

TEchoOff::TEchoOff() {
    DWORD mode = 0;
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!::GetConsoleMode(input, &mode)) {
        return;
    }
    active_ = ::SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    saved_ = mode;
}

TEchoOff::~TEchoOff() {
    if (active_) {
        ::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), static_cast<DWORD>(saved_));
    }
}
