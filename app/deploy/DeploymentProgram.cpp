#include "app/deploy/DeploymentProgram.h"

#include "app/deploy/UnattendedView.h"
#include "platform/CodePages.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/SessionEnd.h"
#include "platform/StopRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

std::string Utf8(std::u16string_view text) {
    return codepages::WideToUtf8(text);
}

// The options as the log keeps them: paths and flags, never a secret (the
// credentials file is named, not read out).
void LogOptions(TDeployLog& log, const TDeployOptions& o) {
    std::string line = "Options:";
    const auto text = [&line](std::string_view name, std::u16string_view value) {
        if (!value.empty()) {
            line += " " + std::string(name) + "=" + Utf8(value);
        }
    };
    const auto flag = [&line](std::string_view name, bool on) {
        if (on) {
            line += " " + std::string(name);
        }
    };
    flag("--unattended", o.Unattended);
    flag("--silent", o.Silent);
    text("--credentials", o.Credentials);
    text("--download-to", o.DownloadTo);
    text("--from", o.From);
    text("--dir", o.Dir);
    flag("--all-users", o.AllUsers);
    text("--log", o.Log);
    if (o.LimitRate > 0) {
        line += " --limit-rate=" + std::to_string(o.LimitRate);
    }
    log.Line(line);
}

// Passes a stop request on to the run as soon as it comes, from a thread of
// its own (a signal handler can only note it).
class TStopWatch {
public:
    explicit TStopWatch(std::function<void()> stop)
        : stop_(std::move(stop)), session_([this] { Stop(); }), watcher_([this] {
              std::unique_lock lock(mutex_);
              while (!done_) {
                  if (requests_.Requested()) {
                      Stop();
                  }
                  ended_.wait_for(lock, std::chrono::milliseconds(20));
              }
          }) {}
    // At once: the run's end waits for no poll.
    ~TStopWatch() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        watcher_.join();
    }
    TStopWatch(const TStopWatch&) = delete;
    TStopWatch& operator=(const TStopWatch&) = delete;

    bool Stopped() const { return stopped_; }

private:
    void Stop() {
        if (!stopped_.exchange(true)) {
            stop_();
        }
    }

    std::function<void()> stop_;
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    platform::TStopRequestWatch requests_;
    platform::TSessionEndWatch session_;
    std::thread watcher_;
};

} // namespace

int RunDeploymentProgram(std::span<const std::string> arguments, const TDeployProgramSetup& setup) {
    const TParsedOptions parsed = ParseDeployOptions(arguments, setup.Syntax);
    if (!parsed.Error.empty()) {
        platform::WriteStandard(platform::TStandardStream::Error,
                                "ActualizarSendara: " + parsed.Error + "\n\n" +
                                    UsageText(setup.Syntax));
        return static_cast<int>(TExitCode::Usage);
    }
    const TDeployOptions& options = parsed.Options;
    if (options.Help) {
        platform::WriteStandard(platform::TStandardStream::Output, UsageText(setup.Syntax));
        return static_cast<int>(TExitCode::Installed);
    }
    std::optional<TDeployLog> log;
    try {
        if (options.Log.empty()) {
            log.emplace();
        } else {
            log.emplace(platform::FullPathName(options.Log));
        }
    } catch (const std::system_error& error) {
        platform::WriteStandard(platform::TStandardStream::Error,
                                "ActualizarSendara: the log " + Utf8(options.Log) +
                                    " cannot be opened: " + error.code().message() + "\n");
        return static_cast<int>(TExitCode::CannotWrite);
    }
    log->Line("ActualizarSendara: a deployment run begins");
    LogOptions(*log, options);

    const auto run = [&](TInstallationFlow& flow) {
        TDeploymentRun deployment(options, flow, *log, setup.Run);
        const TStopWatch stop([&deployment] { deployment.Cancel(); });
        TExitCode code = deployment.Run();
        if (stop.Stopped()) {
            log->Line("Stopped: Ctrl-C, a request to terminate, or the end of the session");
            code = TExitCode::Cancelled;
        }
        return code;
    };
    TExitCode code;
    if (options.Silent && setup.WithWindow) {
        code = setup.WithWindow(*log, setup.Run.Urls, run);
    } else {
        TUnattendedView view(*log);
        TInstallationFlow flow(view, setup.Run.Urls);
        code = run(flow);
    }
    if (code == TExitCode::CannotWrite && !setup.CannotWriteHint.empty()) {
        log->Shown(setup.CannotWriteHint);
    }
    log->Line("Exit code " + std::to_string(static_cast<int>(code)));
    return static_cast<int>(code);
}
