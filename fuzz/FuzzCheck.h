#pragma once

// A property that a fuzz target checks; a broken one is a finding, reported
// with its text before the process aborts so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", property);
        std::abort();
    }
}
