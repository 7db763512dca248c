#include "app/deploy/DeployLog.h"

#include "platform/Console.h"

#include <chrono>
#include <cstdio>
#include <ctime>

TDeployLog::TDeployLog(std::u16string_view path) {
    try {
        file_.emplace(path, platform::TFileAccess::Write, platform::ShareRead,
                      platform::TFileCreation::OpenExisting);
    } catch (const std::system_error&) {
        file_.emplace(path, platform::TFileAccess::Write, platform::ShareRead,
                      platform::TFileCreation::CreateNew);
    }
}

namespace {

// The local time now, to the millisecond, with the zone's offset.
std::string LogTimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    // std::localtime's result is shared: the log's lock covers every call.
    if (const std::tm* shared = std::localtime(&seconds)) {
        local = *shared;
    }
    char text[64];
    const std::size_t date = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char zone[16];
    std::strftime(zone, sizeof zone, "%z", &local);
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%.*s.%03d %s", static_cast<int>(date), text,
                  static_cast<int>(millis), zone);
    return stamp;
}

} // namespace

void TDeployLog::Append(std::string_view utf8) {
    if (!file_) {
        return;
    }
    std::string line = LogTimeStamp() + "  ";
    line += utf8;
    line += '\n';
    // At the end as it is now: several runs may share one log.
    try {
        const std::int64_t end = file_->Size();
        file_->WriteAt(line.data(), std::ssize(line), end);
    } catch (const std::system_error&) {
        // A log that cannot be written does not stop the installation.
    }
}

void TDeployLog::Line(std::string_view utf8) {
    const std::lock_guard held(mutex_);
    Append(utf8);
}

void TDeployLog::Shown(std::string_view utf8) {
    const std::lock_guard held(mutex_);
    Append(utf8);
    platform::WriteStandard(platform::TStandardStream::Error, std::string(utf8) + "\n");
}
