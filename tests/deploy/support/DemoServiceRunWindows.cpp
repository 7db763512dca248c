/*
 * Takes the service's data from environment variables and ignores the constructor's arguments. An
 * unset variable becomes an empty string, which makes Available false for the address and Count 0
 * for the log.
 */
#include "DemoServiceRun.h"

#include "tests/common/ZipWriter.h"

#include <cstdlib>

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

struct TDemoServiceRun::TProcess {};

TDemoServiceRun::TDemoServiceRun(std::vector<std::string>, const std::filesystem::path&)
    : ServiceUrl(Variable("SENDARA_DEMO_SERVICE_URL")),
      PackageUrl(Variable("SENDARA_DEMO_PACKAGE_URL")),
      Identifier(Variable("SENDARA_DEMO_IDENTIFIER")), Password(Variable("SENDARA_DEMO_PASSWORD")),
      Package(Variable("SENDARA_DEMO_PACKAGE")), Items(Variable("SENDARA_DEMO_ITEMS")),
      log_(Variable("SENDARA_DEMO_REQUEST_LOG")) {}

// Defined here because unique_ptr needs the complete TProcess to delete it.
TDemoServiceRun::~TDemoServiceRun() = default;

bool TDemoServiceRun::Stop() {
    return false;
}
