#pragma once

// Runs a program of the build (zfcli and the like) and collects its output
// and exit code, for tests of command-line tools.

#include <string>
#include <vector>

namespace ziptest {

struct ProcessResult {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
    long MaxRssKb = 0; // the program's peak resident memory
};

ProcessResult RunProcess(const std::vector<std::string>& argv);

} // namespace ziptest
