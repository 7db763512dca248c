#pragma once

// Every close of a file handle in its scope, on whatever thread it happens,
// goes through the hook: it waits the delay of the file's name (a scanner
// reading the file), really closes, and then reports the delayed write
// error that network and full devices report when the name's rule says so.
// Folders and other handles are closed at once and never fail.

#include "platform/FileHandle.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace archivetest {

// The name of the file a native handle stands for (the last part of its
// path), empty for a folder or anything that is not a file.
std::string FileNameOfHandle(std::intptr_t native);

class TCloseHook {
public:
    struct TRule {
        std::function<std::chrono::milliseconds(const std::string& name)> Delay =
            [](const std::string&) { return std::chrono::milliseconds(0); };
        // Called with the name and how many closes of that name came before.
        std::function<bool(const std::string& name, int earlier)> Fails = [](const std::string&,
                                                                             int) { return false; };
    };

    explicit TCloseHook(TRule rule);
    ~TCloseHook();
    TCloseHook(const TCloseHook&) = delete;
    TCloseHook& operator=(const TCloseHook&) = delete;

    // The names of the files closed, in the order their closes ended.
    std::vector<std::string> Closed() const;

private:
    static int Close(std::intptr_t native);

    TRule rule_;
    platform::TFileHandle::TCloseCall saved_;
    mutable std::mutex mutex_;
    std::vector<std::string> closed_;
};

// Every rule's delay, long enough that the run hands its files to closers.
inline constexpr std::chrono::milliseconds ScannerDelay{2};

// The files below folder that this process holds open.
std::vector<std::string> OpenFilesBelow(const std::string& folder);

} // namespace archivetest
