#include "platform/StopRequest.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> received{false};
// Set once the program has cleaned up. The handler waits for it: until then it
// keeps typed input ended, and a closing console window ends the process as
// soon as the handler returns.
HANDLE cleanedUp = nullptr;

// Typed input ends: a question waiting for an answer gets none (a console read
// goes on through a stop request otherwise). Reads are cancelled until the
// program has cleaned up, for the request may come between a question's
// prompt and its read.
void EndTypedInput(DWORD patience) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const ULONGLONG start = GetTickCount64();
    do {
        CancelIoEx(input, nullptr);
    } while (WaitForSingleObject(cleanedUp, 50) == WAIT_TIMEOUT &&
             GetTickCount64() - start < patience);
}

BOOL WINAPI Note(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        received = true;
        EndTypedInput(INFINITE);
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        received = true;
        // Windows allows a few seconds before it ends the process anyway.
        EndTypedInput(4000);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

TStopRequestWatch::TStopRequestWatch() {
    received = false;
    cleanedUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(Note, TRUE);
}

TStopRequestWatch::~TStopRequestWatch() {
    if (cleanedUp != nullptr) {
        SetEvent(cleanedUp);
    }
    // A handler still waiting keeps its event: the process ends with it.
    if (!received) {
        SetConsoleCtrlHandler(Note, FALSE);
        CloseHandle(cleanedUp);
        cleanedUp = nullptr;
    }
}

bool TStopRequestWatch::Requested() const {
    return received;
}

int TStopRequestWatch::ExitCode() const {
    return static_cast<int>(STATUS_CONTROL_C_EXIT);
}

} // namespace platform
