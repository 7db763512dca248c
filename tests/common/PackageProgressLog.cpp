/*
 * Wraps the two handlers in events with ones that call the earlier handler first and then record,
 * under a mutex because events and test run on different threads. The wrappers hold this object's
 * address and are not taken out again, so the log must outlive the last event.
 */
#include "tests/common/PackageProgressLog.h"

#include <algorithm>

TPackageProgressLog::TPackageProgressLog(THttpWorkEvents& events, std::int64_t packageSize) {
    events.OnWorkBegin = [this, packageSize, begin = std::move(events.OnWorkBegin)](
                             TWorkMode mode, std::int64_t length) {
        if (begin) {
            begin(mode, length);
        }
        const std::lock_guard lock(mutex_);
        // Holds until the next begin, so counts of other transfers are left out.
        package_ = length == packageSize;
        begins_ += package_ ? 1 : 0;
    };
    events.OnWork = [this, work = std::move(events.OnWork)](TWorkMode mode, std::int64_t count) {
        if (work) {
            work(mode, count);
        }
        const std::lock_guard lock(mutex_);
        if (package_) {
            counts_.push_back(count);
        }
    };
}

int TPackageProgressLog::Begins() const {
    const std::lock_guard lock(mutex_);
    return begins_;
}

std::vector<std::int64_t> TPackageProgressLog::Counts() const {
    const std::lock_guard lock(mutex_);
    return counts_;
}

bool TPackageProgressLog::NeverGoesBack() const {
    const std::vector<std::int64_t> counts = Counts();
    // Equal neighbours pass, as does an empty list.
    return std::is_sorted(counts.begin(), counts.end());
}
