#pragma once

// The download service as a scripted server plays it for whole runs: the demo
// school's sign-in reply, the given package, and a small PDF as the invoice.

#include "tests/common/TestHttpServer.h"

#include <string>

void ServeWholeRuns(testhttp::TTestHttpServer& server, std::string package);

// The server's requests for the package so far.
std::size_t PackageRequests(const testhttp::TTestHttpServer& server);
