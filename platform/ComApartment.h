#pragma once

// The COM library for the calling thread, as a single-threaded apartment, for
// as long as the object lives (the shell-link object needs it). Its outcome is
// not reported: when it fails, the shortcut step fails later. Linux has no COM:
// there it does nothing.

namespace platform {

class TComApartment {
public:
    TComApartment();
    ~TComApartment();
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;

private:
    bool initialised_ = false; // uninitialise only what this object initialised
};

} // namespace platform
