#pragma once

#include "tools/demo-service/CustomerTable.h"
#include "tools/demo-service/LoopbackServer.h"
#include "tools/demo-service/StaticRange.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace demo {

// What the service serves and where.
struct TServiceConfig {
    std::string ServicePath = "/sendara/"; // ficha2.php and facturaDel.php lie here
    std::string PackagePath = "/";         // sendara.zip lies here
    TCustomerTable Customers = TCustomerTable::BuiltIn();
    std::shared_ptr<const std::string> Package; // the package bytes, when held in memory
    std::filesystem::path PackageFile;          // otherwise the file that holds them
    unsigned RateKiBPerSecond = 0;              // 0: as fast as the connection goes
    std::ostream* Log = &std::cout;             // one line per request
};

// The download service's contract: the sign-in script, the invoice script and
// the package.
class TDemoService {
public:
    explicit TDemoService(TServiceConfig config);
    void Handle(const THttpRequest& request, TResponseWriter& writer) const;

private:
    // Each returns the status it answered with.
    int SignIn(const THttpRequest& request, TResponseWriter& writer) const;
    int Invoice(const THttpRequest& request, TResponseWriter& writer) const;
    // The package as a web server serves a static file: with its validators,
    // and a part of it for a "Range" request while "If-Range" matches.
    int Package(const THttpRequest& request, TResponseWriter& writer) const;
    void Log(const THttpRequest& request, int status) const;

    TServiceConfig config_;
    TValidators memoryValidators_; // of the package held in memory
};

} // namespace demo
