// sendara-demo-service: the download service on 127.0.0.1, for trying the
// program and for its end-to-end tests.
#include "tools/demo-service/BaseUrl.h"
#include "tools/demo-service/DemoPackage.h"
#include "tools/demo-service/DemoService.h"

#include <BuildSettings.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

namespace {

// Used when neither "--port" nor the built-in service URL gives a port.
constexpr std::uint16_t FallbackPort = 18023;

// Port is optional because 0 is a valid choice, a free port. For the other members the default, an
// empty string or 0, means that the option was not given.
struct TOptions {
    std::optional<std::uint16_t> Port;
    std::string PackageFile;
    std::string CustomerFile;
    std::string WritePackageTo;
    unsigned Rate = 0;
};

void Usage(std::ostream& out) {
    out << "Usage: sendara-demo-service [options]\n"
           "  --port N             listen on 127.0.0.1:N (0: any free port); default: the\n"
           "                       port of the program's built-in service URL\n"
           "  --package FILE       serve FILE as sendara.zip instead of the built-in demo\n"
           "  --customers FILE     customer table (UTF-8, one school a line, 13 fields\n"
           "                       separated by |: identifier|password|invoice number|date|\n"
           "                       price|expenses|download gate|name|address|town|\n"
           "                       postal code|province|tax number)\n"
           "  --rate KIB           send the package at most KIB kibibytes a second\n"
           "  --write-package FILE write the built-in demo package to FILE and exit\n";
}

// The whole text must be a number that fits T: for a port, "80x", "-1", "70000" and the empty text
// all throw. The exception type matters, as main answers it with the usage text.
template <typename T> T Number(const char* option, const char* text) {
    T value{};
    const char* end = text + std::strlen(text);
    const auto [ptr, error] = std::from_chars(text, end, value);
    if (error != std::errc{} || ptr != end) {
        throw std::invalid_argument(std::string(option) + " needs a number, not \"" + text + "\"");
    }
    return value;
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Tested before the check for a value, because help is the only option that takes none.
        if (option == "--help" || option == "-h") {
            Usage(std::cout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            throw std::invalid_argument("unknown option or missing value: " + option);
        }
        // The next argument is taken as the value whatever it looks like, so "--package --help"
        // names a file called "--help". A repeated option replaces the earlier value.
        const char* value = argv[++i];
        if (option == "--port") {
            options.Port = Number<std::uint16_t>("--port", value);
        } else if (option == "--package") {
            options.PackageFile = value;
        } else if (option == "--customers") {
            options.CustomerFile = value;
        } else if (option == "--rate") {
            options.Rate = Number<unsigned>("--rate", value);
        } else if (option == "--write-package") {
            options.WritePackageTo = value;
        } else {
            throw std::invalid_argument("unknown option: " + option);
        }
    }
    return options;
}

demo::TServiceConfig ConfigFrom(const TOptions& options) {
    demo::TServiceConfig config;
    // The paths come from the same built-in URLs as the default port, so the service answers where
    // those URLs point.
    config.ServicePath = demo::ParseBaseUrl(SENDARA_SERVICE_BASE_URL).Path;
    config.PackagePath = demo::ParseBaseUrl(SENDARA_PACKAGE_BASE_URL).Path;
    if (!options.CustomerFile.empty()) {
        config.Customers = demo::TCustomerTable::Load(options.CustomerFile);
    }
    // Announce takes the first customer without looking, so an empty table has to be refused here.
    if (config.Customers.Customers().empty()) {
        throw std::invalid_argument("the customer table holds no school");
    }
    if (options.PackageFile.empty()) {
        config.Package =
            std::make_shared<const std::string>(demo::BuildDemoPackage(demo::DemoPackageItems()));
    } else {
        // Only the path is kept; the file is not opened here, so a wrong name is not noticed at
        // this point.
        config.PackageFile = options.PackageFile;
    }
    config.RateKiBPerSecond = options.Rate;
    return config;
}

void WritePackage(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string package = demo::BuildDemoPackage(demo::DemoPackageItems());
    // One check covers everything: a failed open already leaves the stream in a failed state, and
    // the flush brings out write errors that buffering would hide until the file is closed.
    if (!out.write(package.data(), static_cast<std::streamsize>(package.size())).flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

// The demo school's identifier and password are demo data, printed so that
// whoever runs the demo knows what to type.
void Announce(std::uint16_t port, const demo::TServiceConfig& config) {
    const demo::TDemoCustomer& first = config.Customers.Customers().front();
    std::cout << "Sendara demo download service on http://127.0.0.1:" << port << "/\n"
              << "  sign-in and invoice: http://127.0.0.1:" << port << config.ServicePath
              << "\n  package:             http://127.0.0.1:" << port << config.PackagePath
              << "sendara.zip\n"
              << "Demo credentials: identifier " << first.Identifier << "  password "
              << first.Password << std::endl;
}

} // namespace

// Exit codes: 0 after writing the package or showing the help, 2 for bad arguments or an empty
// customer table, and 1 for other failures such as a port already in use.
int main(int argc, char** argv) {
    try {
        const TOptions options = ParseOptions(argc, argv);
        if (!options.WritePackageTo.empty()) {
            WritePackage(options.WritePackageTo);
            return 0;
        }
        // A given "--port 0" is kept and asks for a free port, while a port of 0 from the URL is
        // replaced by FallbackPort.
        const std::uint16_t port =
            options.Port.value_or(demo::ParseBaseUrl(SENDARA_SERVICE_BASE_URL).Port
                                      ? demo::ParseBaseUrl(SENDARA_SERVICE_BASE_URL).Port
                                      : FallbackPort);
        const demo::TServiceConfig config = ConfigFrom(options);
        // The listening socket is opened before anything is announced, so the addresses are
        // printed only when the port could be bound.
        demo::TLoopbackServer server(port);
        // The service gets its own copy of the configuration, but the package bytes are held by a
        // shared_ptr and are not duplicated.
        const demo::TDemoService service(config);
        Announce(server.Port(), config);
        // The handler runs on several threads at once and shares this one service, which is const
        // and outlives the call because Run does not return.
        server.Run([&service](const demo::THttpRequest& request, demo::TResponseWriter& writer) {
            service.Handle(request, writer);
        });
    } catch (const std::invalid_argument& e) {
        std::cerr << "sendara-demo-service: " << e.what() << "\n";
        Usage(std::cerr);
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "sendara-demo-service: " << e.what() << "\n";
        return 1;
    }
}
