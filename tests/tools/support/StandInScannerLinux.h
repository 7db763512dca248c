#pragma once

// Linux only: while an object lives, the programs that a test starts load
// the stand-in scanner of bench/scanned-close (LD_PRELOAD): every close of a
// file that they wrote waits delayMs milliseconds, and is noted in a log,
// so that a test sees which files a program closed itself before it ended.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ziptest {

class TStandInScanner {
public:
    TStandInScanner(const std::filesystem::path& log, int delayMs) : log_(log) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        asanOptions_ = asan != nullptr ? asan : "";
        ::setenv("LD_PRELOAD", SENDARA_CLOSE_DELAY_LIBRARY, 1);
        ::setenv("SENDARA_CLOSE_DELAY_MS", std::to_string(delayMs).c_str(), 1);
        ::setenv("SENDARA_CLOSE_LOG", log.c_str(), 1);
        // AddressSanitizer's runtime asks to come first among the libraries.
        ::setenv("ASAN_OPTIONS", (asanOptions_ + ":verify_asan_link_order=0").c_str(), 1);
    }
    ~TStandInScanner() {
        for (const char* name : {"LD_PRELOAD", "SENDARA_CLOSE_DELAY_MS", "SENDARA_CLOSE_LOG"}) {
            ::unsetenv(name);
        }
        ::setenv("ASAN_OPTIONS", asanOptions_.c_str(), 1);
    }
    TStandInScanner(const TStandInScanner&) = delete;
    TStandInScanner& operator=(const TStandInScanner&) = delete;

    // The names (last part of the path) of the files closed so far, in order.
    std::vector<std::string> Closed() const {
        std::vector<std::string> names;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) {
            names.push_back(std::filesystem::path(line).filename().string());
        }
        return names;
    }

private:
    std::filesystem::path log_;
    std::string asanOptions_;
};

} // namespace ziptest
