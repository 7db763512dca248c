#pragma once

// Runs a program of the build (zfcli and the like) and collects its output
// and exit code, for tests of command-line tools.

#include <string>
#include <vector>

namespace ziptest {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;
    long maxRssKb = 0; // the program's peak resident memory
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

} // namespace ziptest
