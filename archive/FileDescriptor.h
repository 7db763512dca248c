#pragma once

// A move-only owner of a POSIX file descriptor: closed exactly once, by its
// destructor or Close.

#include <unistd.h>

class TFileDescriptor {
public:
    TFileDescriptor() = default;
    explicit TFileDescriptor(int fd) : Fd(fd) {}
    ~TFileDescriptor() { Close(); }
    TFileDescriptor(TFileDescriptor&& other) noexcept : Fd(other.Release()) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            Fd = other.Release();
        }
        return *this;
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;

    int Get() const { return Fd; }
    bool Valid() const { return Fd >= 0; }
    int Release() {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }
    // Returns false when close reports an error (for example a failed
    // delayed write); the descriptor is gone either way.
    bool Close() {
        if (Fd < 0) {
            return true;
        }
        const int result = CloseCall()(Fd);
        Fd = -1;
        return result == 0;
    }

    // The system call behind Close. Only tests replace it: the delayed write
    // errors that close reports come from network and full devices, which no
    // test can summon on demand.
    using TCloseCall = int (*)(int);
    static TCloseCall& CloseCall() {
        static TCloseCall call = &::close;
        return call;
    }

private:
    int Fd = -1;
};
