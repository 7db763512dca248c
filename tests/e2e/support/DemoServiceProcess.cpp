/*
 * Runs the service binary as a child and takes everything a test needs from its printed banner.
 * The constructor blocks until the banner is complete, then cuts the port and both base URLs out
 * of it, and throws if any step fails. The destructor ends the child and waits for it.
 */
#include "tests/e2e/support/DemoServiceProcess.h"

#include <regex>
#include <stdexcept>

namespace {

// The banner ends with the line of demo credentials.
constexpr const char* LastBannerLine = "Demo credentials:";

} // namespace

DemoServiceProcess::DemoServiceProcess(const QStringList& extraArguments) {
    process_.setProgram(QStringLiteral(SENDARA_BIN_DIR "/sendara-demo-service"));
    process_.setArguments(QStringList{"--port", "0"} + extraArguments);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted()) {
        throw std::runtime_error("the demo service did not start");
    }
    // Output arrives in pieces, so it is gathered until the last line's text and the newline after
    // it are both in.
    while (banner_.find(LastBannerLine) == std::string::npos ||
           banner_.find('\n', banner_.find(LastBannerLine)) == std::string::npos) {
        if (!process_.waitForReadyRead(60'000)) {
            throw std::runtime_error("the demo service printed no address: " + banner_);
        }
        banner_ += process_.readAll().toStdString();
    }
    std::smatch match;
    if (!std::regex_search(banner_, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"))) {
        throw std::runtime_error("no address in the demo service's banner: " + banner_);
    }
    port_ = static_cast<std::uint16_t>(std::stoi(match[1]));
    if (std::regex_search(banner_, match, std::regex(R"(sign-in and invoice: (\S+))"))) {
        serviceBaseUrl_ = match[1];
    }
    if (std::regex_search(banner_, match, std::regex(R"(package: +(\S+)sendara\.zip)"))) {
        packageBaseUrl_ = match[1];
    }
    if (serviceBaseUrl_.empty() || packageBaseUrl_.empty()) {
        throw std::runtime_error("no base URLs in the demo service's banner: " + banner_);
    }
}

DemoServiceProcess::~DemoServiceProcess() {
    process_.terminate();
    // A child that ignores the polite request for 10 seconds is killed; the last wait lets it end
    // before process_ is destroyed.
    if (!process_.waitForFinished(10'000)) {
        process_.kill();
    }
    process_.waitForFinished();
}
