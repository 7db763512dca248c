#pragma once

// Runs a program of the build (zfcli and the like) and collects its output
// and exit code, for tests of command-line tools.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ziptest {

struct ProcessResult {
    int ExitCode = -1; // -1 when the program did not exit normally
    std::string Out;
    std::string Err;
    long MaxRssKb = 0; // the program's peak resident memory
};

// Variables set for the program on top of the test's own environment; one
// without a value is removed.
using TEnvironment = std::vector<std::pair<std::string, std::optional<std::string>>>;

ProcessResult RunProcess(const std::vector<std::string>& argv, const TEnvironment& extra = {});

} // namespace ziptest
