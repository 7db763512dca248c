#pragma once

// The demo download service for a deployment test, as a separate program:
// on Linux started by the test on a free loopback port, serving the demo
// package from a file, its request log kept in a file; under Wine started
// by tests/e2e-win32/with-demo-service.sh before the test program, whose
// environment names it. Either way the test knows the two base URLs, the
// demo school, the package served and its items as another ZIP reader
// (bsdtar) extracts them, and can count the requests of the service's log.

#include "tests/common/RunProcess.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDemoServiceRun {
public:
    // Linux: further options of the service (--rate KIB); package, when
    // given, is served instead of the demo package.
    explicit TDemoServiceRun(std::vector<std::string> options = {},
                             const std::filesystem::path& package = {});
    ~TDemoServiceRun();
    TDemoServiceRun(const TDemoServiceRun&) = delete;
    TDemoServiceRun& operator=(const TDemoServiceRun&) = delete;

    // False under Wine without the launcher: the test is skipped.
    bool Available() const { return !ServiceUrl.empty(); }
    // Ends the service; false where the test cannot (under Wine: the test
    // points its runs at a closed port instead).
    bool Stop();
    // Lines of the service's log that hold text ("GET /sendara.zip -> 304").
    int Count(std::string_view text) const;
    // The variables that point the program's stand-in at this service.
    ziptest::TEnvironment Urls() const {
        return {{"SENDARA_TEST_SERVICE_URL", ServiceUrl}, {"SENDARA_TEST_PACKAGE_URL", PackageUrl}};
    }

    std::string ServiceUrl;
    std::string PackageUrl;
    std::string Identifier;
    std::string Password;
    std::filesystem::path Package; // the bytes the service sends as sendara.zip
    std::filesystem::path Items;   // the package's items as bsdtar extracts them

private:
    struct TProcess; // DemoServiceRunLinux.cpp, DemoServiceRunWindows.cpp
    std::unique_ptr<TProcess> process_;
    std::filesystem::path log_;
};
