// The window on a screen of 144 pixels per inch (150 %): on the screen, in
// device pixels, the window, its controls and its fonts are the layout's at
// one and a half times, whether Qt scales them (its device pixel ratio) or the
// window does (its layout's scale); never both. Pictures of the four screens
// at 144 DPI, beside the 96-DPI ones.
#include "support/FormProbe.h"
#include "support/ScreenPictures.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// What the user sees, in the screen's pixels.
QRect OnScreen(const QWidget& widget, QRect rect) {
    const qreal ratio = widget.devicePixelRatioF();
    return {static_cast<int>(std::lround(rect.x() * ratio)),
            static_cast<int>(std::lround(rect.y() * ratio)),
            static_cast<int>(std::lround(rect.width() * ratio)),
            static_cast<int>(std::lround(rect.height() * ratio))};
}

void ExpectNear(const QRect& actual, const QRect& expected, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(actual.x(), expected.x(), 1);
    EXPECT_NEAR(actual.y(), expected.y(), 1);
    EXPECT_NEAR(actual.width(), expected.width(), 1);
    EXPECT_NEAR(actual.height(), expected.height(), 1);
}

} // namespace

TEST(HighDpi, TheScreenHas144PixelsPerInchInAll) {
    StartedForm started;
    const QScreen* screen = started.Form->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_NEAR(screen->logicalDotsPerInch() * screen->devicePixelRatio(), 144, 0.5);
}

TEST(HighDpi, TheWindowIsOneAndAHalfTimesItsLayout) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    const QRect window = OnScreen(form, form.rect());
    EXPECT_NEAR(window.width(), 825, 1);
    EXPECT_NEAR(window.height(), 988.5, 1);
}

TEST(HighDpi, ControlsLieAtOneAndAHalfTimesTheirPlaces) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    QTest::mouseClick(form.ButComprar, Qt::LeftButton);
    // The layout's 96-DPI places times 1.5, worked out by hand.
    const struct {
        const char* Name;
        const QWidget* Control;
        QRect Bounds;
    } rows[] = {
        {"LabelNota", form.LabelNota, {24, 60, 758, 170}},        // 16, 40, 505 x 113
        {"ProgressBar1", form.ProgressBar1, {168, 384, 470, 30}}, // 112, 256, 313 x 20
        {"BitBtn1", form.BitBtn1, {576, 792, 170, 50}},           // 384, 528, 113 x 33
        {"PanelControl", form.PanelControl, {15, 15, 767, 482}},  // 10, 10, 511 x 321
        {"id", form.id, {60, 180, 182, 36}},                      // 40, 120, 121 x 24
        {"BotControl", form.BotControl, {528, 386, 182, 37}},     // 352, 257, 121 x 25
    };
    for (const auto& row : rows) {
        ExpectNear(OnScreen(form, row.Control->geometry()), row.Bounds, row.Name);
    }
}

TEST(HighDpi, FontsAreOneAndAHalfTimesTheirHeight) {
    StartedForm started;
    TForm1& form = *started.Form;
    const struct {
        const char* Name;
        const QWidget* Control;
        int Pixels; // at 96 DPI
    } rows[] = {
        {"LabelNota", form.LabelNota, 13},
        {"Labelfin2", form.Labelfin2, 11},
        {"LabelNota2", form.LabelNota2, 15},
        {"BitBtn1", form.BitBtn1, 15},
        {"id", form.id, 13},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const double onScreen =
            QFontInfo(row.Control->font()).pixelSize() * form.devicePixelRatioF();
        EXPECT_NEAR(onScreen, row.Pixels * 1.5, 1);
    }
}

TEST(HighDpi, WideningStretchesTheSizeLabelByWhatTheWindowGrew) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    const int before = form.lblSize->width();
    const QRect note = form.LabelNota->geometry();
    form.resize(form.width() + 100, form.height());
    EXPECT_EQ(form.lblSize->width(), before + 100);
    EXPECT_EQ(form.LabelNota->geometry(), note);
}

TEST(HighDpi, PicturesOfTheFourScreens) {
    for (const QSize& size : SaveTheFourScreens(SENDARA_PICTURE_SUFFIX)) {
        EXPECT_NEAR(size.width(), 825, 1);
    }
}
