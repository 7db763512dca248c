#pragma once

// The real demo download service, started as a child process on a free
// loopback port for one test and stopped when the test ends.

#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <string>

class DemoServiceProcess {
public:
    // extraArguments: further options of the service (--rate, --package ...).
    explicit DemoServiceProcess(const QStringList& extraArguments = {});
    ~DemoServiceProcess();
    DemoServiceProcess(const DemoServiceProcess&) = delete;
    DemoServiceProcess& operator=(const DemoServiceProcess&) = delete;

    std::uint16_t Port() const { return port_; }
    // The program's two base URLs on this service.
    const std::string& ServiceBaseUrl() const { return serviceBaseUrl_; }
    const std::string& PackageBaseUrl() const { return packageBaseUrl_; }
    // What the service printed on start.
    const std::string& Banner() const { return banner_; }

private:
    QProcess process_;
    std::uint16_t port_ = 0;
    std::string banner_;
    std::string serviceBaseUrl_;
    std::string packageBaseUrl_;
};
