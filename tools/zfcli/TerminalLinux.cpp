#include "Terminal.h"

#include <termios.h>
#include <unistd.h>

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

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
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    saved_ = saved.c_lflag;
}

TEchoOff::~TEchoOff() {
    termios settings{};
    if (active_ && ::tcgetattr(STDIN_FILENO, &settings) == 0) {
        settings.c_lflag = static_cast<tcflag_t>(saved_);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &settings);
    }
}
