// sendara-bench-install: one whole installation on the real window against a
// running download service, timed from "Bajar Ficheros" to the finished screen,
// with the longest time the window's event loop was held up meanwhile.
//
//   sendara-bench-install SERVICE_BASE_URL PACKAGE_BASE_URL IDENTIFIER PASSWORD
//
// The installation goes to the XDG Documents folder of $HOME: run it in a
// scratch home. Prints one line of key=value figures.
#include "app/qt/MainWindow.h"
#include "app/qt/Messages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Gaps between two turns of the event loop, measured by a timer that fires on
// every turn.
class TLoopGaps {
public:
    TLoopGaps() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        clock_.start();
        timer_.start();
    }
    // Longest gaps first.
    std::vector<double> SortedMilliseconds() const {
        std::vector<double> gaps = gaps_;
        std::sort(gaps.rbegin(), gaps.rend());
        return gaps;
    }

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        gaps_.push_back((now - last_) / 1e6);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    std::vector<double> gaps_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SERVICE_BASE_URL PACKAGE_BASE_URL IDENTIFIER PASSWORD\n",
                     argv[0]);
        return 2;
    }
    TForm1 form({}, {argv[1], argv[2]});
    form.show();
    const ScopedMessageHandler answerAtOnce([](const TShownMessage&) {});
    form.ButComprar->click();
    form.id->setText(QString::fromLocal8Bit(argv[3]));
    form.con->setText(QString::fromLocal8Bit(argv[4]));
    form.EditPersona->setText("Banco de Pruebas");

    QElapsedTimer run;
    std::vector<double> gaps;
    {
        const TLoopGaps loop;
        run.start();
        form.BotControl->click();
        gaps = loop.SortedMilliseconds();
    }
    const double seconds = run.nsecsElapsed() / 1e9;
    const bool finished = form.LabelNota2->isVisible();
    // The run pauses once for a second without serving events, before it
    // looks at the package: that gap is reported on its own, and the stall
    // figure leaves it out.
    const double longest = gaps.empty() ? 0 : gaps[0];
    const bool paused = longest >= 1000;
    const double pause = paused ? longest : 0;
    const double besidesPause = paused ? (gaps.size() > 1 ? gaps[1] : 0) : longest;
    std::printf("run_seconds=%.3f pause_ms=%.1f longest_stall_ms=%.1f "
                "longest_stall_besides_pause_ms=%.1f finished=%d\n",
                seconds, pause, longest, besidesPause, finished ? 1 : 0);
    return finished ? 0 : 1;
}
