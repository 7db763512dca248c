#pragma once

// Notes the package's progress events as the HTTP client raises them (on the
// window's worker thread), each passed on to the handler the window had bound:
// how often the display began, and the counts it was given, in order. A body
// counts as the package's when its announced length is the package's size.
//
//     TPackageProgressLog log(program.Flow.HTTP, packageSize);  // after the window binds
//     ... the run ...
//     EXPECT_EQ(log.Begins(), 1);

#include "service/HttpWorkEvents.h"

#include <cstdint>
#include <mutex>
#include <vector>

class TPackageProgressLog {
public:
    TPackageProgressLog(THttpWorkEvents& events, std::int64_t packageSize);
    TPackageProgressLog(const TPackageProgressLog&) = delete;
    TPackageProgressLog& operator=(const TPackageProgressLog&) = delete;

    int Begins() const;
    std::vector<std::int64_t> Counts() const;
    // True when no count is below the one before it.
    bool NeverGoesBack() const;

private:
    mutable std::mutex mutex_;
    bool package_ = false;
    int begins_ = 0;
    std::vector<std::int64_t> counts_;
};
