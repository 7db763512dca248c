#include "platform/StopRequest.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 2> Signals = {SIGINT, SIGTERM};

// Written by the signal handler, so a lock-free atomic type.
volatile std::sig_atomic_t received = 0;

std::array<struct sigaction, Signals.size()> saved{};

void Note(int signal) {
    received = signal;
    // Typed input ends: a question that waits for an answer, or is about to
    // (the request may come between its prompt and its read), gets none.
    const int saved = errno;
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        ::dup2(nothing, STDIN_FILENO);
        ::close(nothing);
    }
    errno = saved;
}

} // namespace

TStopRequestWatch::TStopRequestWatch() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of typed input that the signal interrupts ends,
    // so a question waiting for an answer does not hold the program.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        sigaction(Signals[i], &action, &saved[i]);
    }
}

TStopRequestWatch::~TStopRequestWatch() {
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        sigaction(Signals[i], &saved[i], nullptr);
    }
}

bool TStopRequestWatch::Requested() const {
    return received != 0;
}

int TStopRequestWatch::ExitCode() const {
    return 128 + received;
}

} // namespace platform
