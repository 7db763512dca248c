/*
 * Parses proxy log text into requests and checks that each expected request was answered exactly
 * once with status 200, under the expected user.
 */
#include "tests/common/SquidAccessLog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace testproxy {

std::vector<TLoggedRequest> ParseAccessLog(std::string_view text) {
    std::vector<TLoggedRequest> logged;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string time;
        std::string elapsed;
        std::string client;
        std::string size;
        TLoggedRequest request;
        // Fields are split at runs of spaces, and those not needed are read only to reach the
        // next. "1.0 45 host TCP_MISS/200 512 GET URL bob" gives Result "TCP_MISS/200", Method
        // "GET" and User "bob". A short line leaves its later fields empty.
        fields >> time >> elapsed >> client >> request.Result >> size >> request.Method >>
            request.Url >> request.User;
        logged.push_back(request);
    }
    return logged;
}

std::string Describe(const std::vector<TLoggedRequest>& logged) {
    std::string text;
    for (const TLoggedRequest& request : logged) {
        text +=
            request.Result + " " + request.Method + " " + request.Url + " " + request.User + "\n";
    }
    return text;
}

void ExpectEachPassedOnOnce(const std::vector<TLoggedRequest>& logged,
                            const std::vector<TExpectedRequest>& requests, std::string_view user,
                            bool authenticated) {
    for (const TExpectedRequest& request : requests) {
        SCOPED_TRACE(request.Name);
        int answered = 0;
        for (const TLoggedRequest& entry : logged) {
            // Only GETs that ended in 200 count, so a 407 challenge before the real answer does
            // not make it two.
            if (entry.Method == "GET" && entry.Url.starts_with(request.UrlStart) &&
                entry.Result.ends_with("/200")) {
                ++answered;
                EXPECT_EQ(entry.User, user);
            }
        }
        EXPECT_EQ(answered, 1) << Describe(logged);
    }
    // The second pass catches entries that match no expected request: they too must have ended in
    // 200, or in a 407 denial when the proxy asks for a login.
    for (const TLoggedRequest& entry : logged) {
        if (entry.Method == "-") {
            continue;
        }
        EXPECT_TRUE(entry.Result.ends_with("/200") ||
                    (authenticated && entry.Result == "TCP_DENIED/407"))
            << Describe(logged);
    }
}

} // namespace testproxy
