/*
 * Counts each occurrence of a text, overlapping ones too, in a log read afresh on every call.
 */
#include "DemoServiceRun.h"

#include "tests/common/ZipWriter.h"

int TDemoServiceRun::Count(std::string_view text) const {
    if (log_.empty()) {
        return 0;
    }
    const std::string log = ziptest::ReadFile(log_);
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}
