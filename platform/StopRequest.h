#pragma once

// A console program's stop request: Ctrl-C, a request to terminate, or the
// console window closing. While a TStopRequestWatch lives, such a request no
// longer ends the process on the spot: it is noted and typed input ends (a
// read of standard input, waiting or to come, gets nothing), so that the
// program can stop at its next check, remove what it had half written and
// exit with the status the request asks for.

namespace platform {

class TStopRequestWatch {
public:
    TStopRequestWatch();
    // Puts back what the requests did before.
    ~TStopRequestWatch();
    TStopRequestWatch(const TStopRequestWatch&) = delete;
    TStopRequestWatch& operator=(const TStopRequestWatch&) = delete;

    // Safe from any thread.
    bool Requested() const;
    // The exit status for the request: 128 + the signal's number on Linux
    // (130 for Ctrl-C, 143 for a request to terminate); STATUS_CONTROL_C_EXIT
    // (0xC000013A) on Windows.
    int ExitCode() const;
};

} // namespace platform
