// The HTTP client's progress events on the window: the progress bar and the
// size label follow every response body.
#include "app/MainWindow.h"

#include "app/WidgetText.h"

#include <QLabel>
#include <QProgressBar>

void TForm1::HTTPWorkBegin(TWorkMode, std::int64_t expectedLength) {
    ApplyProgress(transfer_.WorkBegin(expectedLength));
}

void TForm1::HTTPWork(TWorkMode, std::int64_t count) {
    ApplyProgress(transfer_.Work(count));
}

void TForm1::HTTPWorkEnd(TWorkMode) {
    ApplyProgress(transfer_.WorkEnd());
}

// A bar whose minimum and maximum are both 0 would show Qt's busy animation;
// the bar stays empty instead, as a bar without a known total should.
void TForm1::ApplyProgress(const TProgressChange& change) {
    if (change.Maximum)
        ProgressBar1->setRange(0, *change.Maximum > 0 ? *change.Maximum : 1);
    if (change.Position)
        ProgressBar1->setValue(*change.Position);
    if (change.SizeText)
        SetCaption(lblSize, *change.SizeText);
}
