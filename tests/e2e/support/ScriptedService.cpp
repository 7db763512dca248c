/*
 * Scripts a test server by request path, so that a whole run gets its replies without the real
 * service, and counts the package downloads from the server's record.
 */
#include "tests/e2e/support/ScriptedService.h"

#include "tests/e2e/support/DemoSchool.h"
#include "tools/demo-service/SignInReply.h"

#include <algorithm>

using testhttp::TRecordedRequest;
using testhttp::TReply;

void ServeWholeRuns(testhttp::TTestHttpServer& server, std::string package) {
    // The handler owns the package, as it outlives this call.
    server.OnRequest([package = std::move(package)](const TRecordedRequest& request) {
        const std::string& line = request.RequestLine;
        if (line.find("/sendara/ficha2.php") != std::string::npos) {
            return TReply::Text(demo::SignInReply(DemoSchool()));
        }
        if (line.find("/sendara/facturaDel.php") != std::string::npos) {
            return TReply::Text("%PDF-1.4\n");
        }
        // Any other path gets the package.
        return TReply::Text(package);
    });
}

std::size_t PackageRequests(const testhttp::TTestHttpServer& server) {
    const auto requests = server.Requests();
    return static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(), [](const TRecordedRequest& request) {
            // The closing space ends the path, so "/sendara.zip.part" is not counted.
            return request.RequestLine.starts_with("GET /sendara.zip ");
        }));
}
