/*
 * The constructor lays out a temporary folder with the package, its extracted items and a log,
 * starts the service with standard output going to that log, and polls the log until the banner
 * gives the addresses and the credentials. All public members are therefore set once it returns.
 * Count later searches the same log, and Stop, which the destructor also calls, ends the process.
 */
#include "DemoServiceRun.h"

#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

extern char** environ;

// Work outlives the service: the destructor's body runs Stop before the members, and the folder
// with them, are destroyed.
struct TDemoServiceRun::TProcess {
    ziptest::TempDir Work;
    pid_t Pid = 0;
};

TDemoServiceRun::TDemoServiceRun(std::vector<std::string> options,
                                 const std::filesystem::path& package)
    : process_(std::make_unique<TProcess>()) {
    const std::string service = std::string(SENDARA_BIN_DIR) + "/sendara-demo-service";
    Package = process_->Work.Path() / "sendara.zip";
    Items = process_->Work.Path() / "items";
    log_ = process_->Work.Path() / "service.log";
    if (!package.empty()) {
        std::filesystem::copy_file(package, Package);
    } else if (ziptest::RunProcess({service, "--write-package", Package.string()}).ExitCode != 0) {
        throw std::runtime_error("the demo service wrote no package");
    }
    std::filesystem::create_directories(Items);
    // The package's one name without the UTF-8 flag is in code page 850.
    ziptest::RunProcess({"/usr/bin/bsdtar", "--options", "zip:hdrcharset=CP850", "-xf",
                         Package.string(), "-C", Items.string()});

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Port 0 lets the system choose a free port, so the address is known only from the banner.
    std::vector<std::string> argv = {service, "--port", "0", "--package", Package.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    // posix_spawn needs the closing null pointer. The other pointers lead into argv's strings, so
    // argv must stay unchanged until the call is over.
    args.push_back(nullptr);
    const int spawned =
        posix_spawn(&process_->Pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("the demo service did not start");
    }
    // The banner ends with the demo credentials.
    const std::regex banner(R"(sign-in and invoice: (\S+)[\s\S]*package: +(\S+)sendara\.zip)"
                            R"([\s\S]*identifier (\S+) +password (\S+))");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::smatch match;
    std::string text;
    // The text is kept in a variable because match holds iterators into it, which are still read
    // after the loop.
    while (!std::regex_search(text = ziptest::ReadFile(log_), match, banner)) {
        if (std::chrono::steady_clock::now() > until) {
            throw std::runtime_error("the demo service printed no address: " + text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ServiceUrl = match[1];
    PackageUrl = match[2];
    Identifier = match[3];
    Password = match[4];
}

TDemoServiceRun::~TDemoServiceRun() {
    Stop();
}

bool TDemoServiceRun::Stop() {
    if (process_->Pid > 0) {
        ::kill(process_->Pid, SIGTERM);
        int status = 0;
        ::waitpid(process_->Pid, &status, 0);
        // A second Stop, such as the destructor's after a test's own, then does nothing and cannot
        // signal a process that has since been given the same id.
        process_->Pid = 0;
    }
    return true;
}
