/*
 * Sends text to the program's own standard handle or, failing that, to the console of the program
 * that started it. Each write looks up its target afresh under one lock, then goes out as UTF-16
 * to a console or as the original bytes to a pipe or file.
 */
#include "platform/Console.h"

#include "platform/CodePages.h"

#include <mutex>
#include <windows.h>

namespace platform {

namespace {

struct TTarget {
    HANDLE Handle = nullptr;
    bool Console = false;
};

// The console of the starting program, attached once; its output handle.
HANDLE ParentConsole() {
    // The static keeps the outcome, failure included, so attaching is tried once and the handle
    // stays open for later writes.
    static const HANDLE console = [] {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS)) {
            return INVALID_HANDLE_VALUE;
        }
        return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    }();
    return console;
}

TTarget TargetOf(TStandardStream stream) {
    TTarget target;
    target.Handle =
        ::GetStdHandle(stream == TStandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (target.Handle == nullptr || target.Handle == INVALID_HANDLE_VALUE) {
        target.Handle = ParentConsole();
    }
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which is how a console is told from a pipe
    // or file.
    target.Console =
        target.Handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(target.Handle, &mode);
    return target;
}

} // namespace

void WriteStandard(TStandardStream stream, std::string_view utf8) {
    static std::mutex lock;
    const std::lock_guard held(lock);
    const TTarget target = TargetOf(stream);
    if (target.Handle == nullptr || target.Handle == INVALID_HANDLE_VALUE) {
        return;
    }
    if (target.Console) {
        std::u16string wide;
        for (const char16_t c : codepages::Utf8ToWide(utf8)) {
            // Only console text gets a carriage return before each line feed; a pipe or file
            // receives its line feeds as they are.
            if (c == u'\n') {
                wide += u'\r';
            }
            wide += c;
        }
        DWORD written = 0;
        ::WriteConsoleW(target.Handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                        nullptr);
        return;
    }
    while (!utf8.empty()) {
        DWORD written = 0;
        if (!::WriteFile(target.Handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written,
                         nullptr) ||
            written == 0) {
            return;
        }
        utf8.remove_prefix(written);
    }
}

} // namespace platform
