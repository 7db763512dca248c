// sendara-bench-install: one whole installation on the real window against a
// running download service, timed from "Bajar Ficheros" to the finished screen,
// with the longest time the window's event loop was held up meanwhile.
//
//   sendara-bench-install SERVICE_BASE_URL PACKAGE_BASE_URL IDENTIFIER PASSWORD
//
// The installation goes to the XDG Documents folder of $HOME: run it in a
// scratch home. Prints one line of key=value figures.
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// One gap between two turns of the event loop, with what the window showed
// when it began and when it ended, so a long one can be found in the run.
struct TGap {
    double Milliseconds;
    QString Before;
    QString After;
};

// Gaps between two turns of the event loop, measured by a timer that the loop
// serves every 2 ms while it is free.
class TLoopGaps {
public:
    explicit TLoopGaps(std::function<QString()> screen) : screen_(std::move(screen)) {
        // A timer every 2 ms, not a zero timer: spinning the loop would take a
        // core from the run's worker threads, which a real window never does.
        // A gap is at most 2 ms longer than the stall it shows.
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        last_ = screen_();
        clock_.start();
        timer_.start();
    }
    // When the window's note changed, and to what: the run's steps in time.
    const std::vector<std::pair<double, QString>>& Steps() const { return steps_; }
    // Longest gaps first.
    std::vector<TGap> Sorted() const {
        std::vector<TGap> gaps = gaps_;
        std::sort(gaps.begin(), gaps.end(),
                  [](const TGap& a, const TGap& b) { return a.Milliseconds > b.Milliseconds; });
        return gaps;
    }

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        QString shown = screen_();
        gaps_.push_back({(now - lastTick_) / 1e6, last_, shown});
        // Figures left out, the screen tells the step.
        QString step = shown;
        step.replace(QRegularExpression("[0-9]+"), "#");
        if (steps_.empty() || steps_.back().second != step) {
            steps_.emplace_back(now / 1e6, step);
        }
        last_ = std::move(shown);
        lastTick_ = now;
    }

    std::function<QString()> screen_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTick_ = 0;
    QString last_;
    std::vector<TGap> gaps_;
    std::vector<std::pair<double, QString>> steps_;
};

// The step of the run as the window shows it: the note, the size label and
// the bar.
QString Screen(const TForm1& form) {
    return QString("%1 | %2 | %3%")
        .arg(form.LabelNota->text().left(30), form.lblSize->text())
        .arg(form.ProgressBar1->value());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s SERVICE_BASE_URL PACKAGE_BASE_URL IDENTIFIER PASSWORD\n",
                     argv[0]);
        return 2;
    }
    TProgram program({}, {argv[1], argv[2]});
    TForm1& form = program.Form;
    form.show();
    const ScopedMessageHandler answerAtOnce([](const TShownMessage&) {});
    form.ButComprar->click();
    form.id->setText(QString::fromLocal8Bit(argv[3]));
    form.con->setText(QString::fromLocal8Bit(argv[4]));
    form.EditPersona->setText("Banco de Pruebas");

    QElapsedTimer run;
    std::vector<TGap> gaps;
    std::vector<std::pair<double, QString>> steps;
    {
        const TLoopGaps loop([&form] { return Screen(form); });
        run.start();
        form.BotControl->click();
        gaps = loop.Sorted();
        steps = loop.Steps();
    }
    const double seconds = run.nsecsElapsed() / 1e9;
    const bool finished = form.LabelNota2->isVisible();
    // The run pauses once for a second without serving events, before it
    // looks at the package: that gap is reported on its own, and the stall
    // figure leaves it out.
    const double longest = gaps.empty() ? 0 : gaps[0].Milliseconds;
    const bool paused = longest >= 1000;
    const double pause = paused ? longest : 0;
    const std::size_t besides = paused ? 1 : 0;
    const TGap stall = besides < gaps.size() ? gaps[besides] : TGap{0, {}, {}};
    std::printf("run_seconds=%.3f pause_ms=%.1f longest_stall_ms=%.1f "
                "longest_stall_besides_pause_ms=%.1f finished=%d\n",
                seconds, pause, longest, stall.Milliseconds, finished ? 1 : 0);
    // Where the longest stalls besides the pause happened, on lines of their
    // own after the figures.
    for (std::size_t i = besides; i < std::min(gaps.size(), besides + 5); ++i) {
        std::printf("stall %.1f ms: from [%s] to [%s]\n", gaps[i].Milliseconds,
                    qPrintable(gaps[i].Before), qPrintable(gaps[i].After));
    }
    for (const auto& [at, note] : steps) {
        std::printf("step at %.0f ms: [%s]\n", at, qPrintable(note));
    }
    return finished ? 0 : 1;
}
