#pragma once

// Looking at the window while a handler runs, so a test can act in the middle
// of a download or an extraction without any timing of its own.

#include <QProgressBar>
#include <QTimer>
#include <functional>

// Looks at the window each time the running handler lets events through (while
// a step waits on the flow's worker).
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

// Looks at the window each time the run moves its progress bar, from within
// the move: every position the run gives the bar is seen, the download's and
// the extraction's alike, however the window's thread gathers them (the
// extraction's positions come in batches, several of which can run between
// two turns of the event loop, so a RunWatcher may see none of them).
class BarWatcher {
public:
    BarWatcher(QProgressBar& bar, std::function<void()> look) : look_(std::move(look)) {
        connection_ = QObject::connect(&bar, &QProgressBar::valueChanged, [this] { look_(); });
    }
    ~BarWatcher() { QObject::disconnect(connection_); }
    BarWatcher(const BarWatcher&) = delete;
    BarWatcher& operator=(const BarWatcher&) = delete;

private:
    std::function<void()> look_;
    QMetaObject::Connection connection_;
};
