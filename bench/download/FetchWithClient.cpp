// bench-download-fetch URL FILE
// Downloads URL into FILE with the program's HTTP client and prints two
// lines: "seconds S" (the whole Get) and "longest-pump-gap-ms G" (the longest
// time the window would have gone without processing its events).

#include "platform/CodePages.h"
#include "service/FileDownload.h"
#include "service/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <iostream>

using TClock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench-download-fetch URL FILE\n";
        return 2;
    }
    try {
        TFileSink sink(codepages::Utf8ToWide(argv[2]));
        THttpClient client;
        TClock::duration longestGap{};
        TClock::time_point last = TClock::now();
        client.Pump = [&] {
            const auto now = TClock::now();
            longestGap = std::max(longestGap, now - last);
            last = now;
        };
        const auto start = TClock::now();
        last = start;
        client.Get(argv[1], sink);
        const auto end = TClock::now();
        longestGap = std::max(longestGap, end - last);
        std::cout << "seconds " << std::chrono::duration<double>(end - start).count() << "\n"
                  << "longest-pump-gap-ms "
                  << std::chrono::duration<double, std::milli>(longestGap).count() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "bench-download-fetch: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
