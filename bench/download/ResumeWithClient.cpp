// bench-download-resume PORT SIZE FILE [BREAK_PERCENT]
// Downloads sendara.zip (SIZE bytes) from the demo service on 127.0.0.1:PORT
// into FILE as the program does, through a relay that closes the connection
// once BREAK_PERCENT % of the body has passed (none when 0 or not given), so
// that the download resumes. Prints "seconds S", "waited-seconds W" (the
// resume waits in S) and "bytes-to-client B" (all bytes the client received,
// heads included).

#include "platform/CodePages.h"
#include "service/FileDownload.h"
#include "service/HttpClient.h"
#include "tests/common/FaultRelay.h"

#include <charconv>
#include <chrono>
#include <cstring>
#include <iostream>

using TClock = std::chrono::steady_clock;

namespace {

std::uint64_t Number(const char* text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value);
    if (error != std::errc{} || *end != '\0') {
        throw std::invalid_argument(std::string("not a number: ") + text);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::cerr << "usage: bench-download-resume PORT SIZE FILE [BREAK_PERCENT]\n";
        return 2;
    }
    try {
        const auto port = static_cast<std::uint16_t>(Number(argv[1]));
        const std::uint64_t size = Number(argv[2]);
        const std::uint64_t percent = argc == 5 ? Number(argv[4]) : 0;
        std::vector<testrelay::TPlannedFault> plan;
        if (percent > 0) {
            plan.push_back({testrelay::TFault::CloseAfter, size * percent / 100});
        }
        const testrelay::TFaultRelay relay(port, plan);
        THttpClient client;
        const auto start = TClock::now();
        const TRequestOutcome outcome = GetResumable(client, relay.Url("sendara.zip"), codepages::Utf8ToWide(argv[3]));
        const auto end = TClock::now();
        if (outcome != TRequestOutcome::Completed) {
            std::cerr << "bench-download-resume: the download failed\n";
            return 1;
        }
        const double waited =
            percent > 0 ? std::chrono::duration<double>(client.ResumeWaits.front()).count() : 0.0;
        std::cout << "seconds " << std::chrono::duration<double>(end - start).count() << "\n"
                  << "waited-seconds " << waited << "\n"
                  << "bytes-to-client " << relay.BytesToClient() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "bench-download-resume: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
