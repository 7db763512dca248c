/*
 * Answers the terminal questions through isatty and termios; TEchoOff turns echo off on
 * construction and restores it on destruction, using its own duplicate descriptor.
 */
#include "Terminal.h"

#include <termios.h>
#include <unistd.h>

void UseBinaryStandardStreams() {}

bool InputIsTerminal() {
    return ::isatty(STDIN_FILENO) != 0;
}

bool ErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

TEchoOff::TEchoOff() {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
        return;
    }
    terminal_ = ::dup(STDIN_FILENO);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH discards input not yet read, so earlier typing there is dropped.
    active_ = terminal_ >= 0 && ::tcsetattr(terminal_, TCSAFLUSH, &quiet) == 0;
    saved_ = saved.c_lflag;
}

TEchoOff::~TEchoOff() {
    termios settings{};
    if (active_ && ::tcgetattr(terminal_, &settings) == 0) {
        // Other settings changed meanwhile survive, as just the local flags go back.
        settings.c_lflag = static_cast<tcflag_t>(saved_);
        ::tcsetattr(terminal_, TCSAFLUSH, &settings);
    }
    if (terminal_ >= 0) {
        ::close(terminal_);
    }
}
