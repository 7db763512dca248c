#pragma once

// The deployment run's log: UTF-8 lines, each after its local time stamp
// ("2024-09-02 08:15:30.125 +0200  text"), appended to the file --log names
// (made when missing), so that one file keeps every run. Lines that a
// person at the screen would have seen in a box also go to standard error
// (on Windows, the console the program was started from). Nothing secret is
// ever given to it: the callers log options, steps and the window's texts.

#include "platform/FileHandle.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class TDeployLog {
public:
    // No file: lines for the screen still go to standard error.
    TDeployLog() = default;
    // Opens or makes the file; throws std::system_error when it cannot.
    explicit TDeployLog(std::u16string_view path);
    TDeployLog(const TDeployLog&) = delete;
    TDeployLog& operator=(const TDeployLog&) = delete;

    // A line for the file alone.
    void Line(std::string_view utf8);
    // A line for the file and for standard error.
    void Shown(std::string_view utf8);

private:
    void Append(std::string_view utf8);

    std::mutex mutex_;
    std::optional<platform::TFileHandle> file_;
};
