#pragma once

// What zfcli needs of the terminal, one implementation per platform
// (TerminalLinux.cpp, TerminalWindows.cpp); its arguments come from
// platform/ProgramArguments.h.

#include <string>
#include <vector>

// Standard output and error carry the same bytes as on Linux: "\n" stays a
// line feed (Windows' text mode would make it "\r\n").
void UseBinaryStandardStreams();

// Whether standard input or standard error is an interactive terminal.
bool InputIsTerminal();
bool ErrorIsTerminal();

// Keeps typed characters from being echoed on the terminal for its lifetime,
// when standard input is one.
class TEchoOff {
public:
    TEchoOff();
    ~TEchoOff();
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

    bool Active() const { return active_; }

private:
    bool active_ = false;
    unsigned long saved_ = 0; // the terminal's settings to restore, as the platform keeps them
    // Where they are restored: standard input may have been taken from the
    // terminal meanwhile (a stop request ends typed input).
    int terminal_ = -1;
};
