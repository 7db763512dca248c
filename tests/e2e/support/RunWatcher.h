#pragma once

// Looks at the window each time the running handler lets events through (the
// HTTP client's pump, the extraction's progress handler), so a test can act in
// the middle of a download or an extraction without any timing of its own.

#include <QTimer>
#include <functional>

class RunWatcher {
public:
    explicit RunWatcher(std::function<void()> look) : look_(std::move(look)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look_(); });
        timer_.start();
    }
    RunWatcher(const RunWatcher&) = delete;
    RunWatcher& operator=(const RunWatcher&) = delete;

private:
    std::function<void()> look_;
    QTimer timer_;
};
