// The window on a 1366 x 768 screen at 100, 150 or 200 %: it is never larger
// than the screen's work area; where its layout at that scale would not fit,
// it is scaled down until it does, so every control of every screen stays on
// the screen. Pictures of the four screens at each scale.
#include "support/FormProbe.h"
#include "support/ScreenPictures.h"

#include <QScreen>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int Percent = SENDARA_SCALE_PERCENT;

// What the user sees, in the screen's pixels.
QSize OnScreen(const QWidget& widget, QSize size) {
    return (QSizeF(size) * widget.devicePixelRatioF()).toSize();
}

} // namespace

TEST(ScreenFit, TheScreenIsALaptopsAtItsScale) {
    StartedForm started;
    const QScreen* screen = started.Form->screen();
    ASSERT_NE(screen, nullptr);
    const QSize size = OnScreen(*started.Form, screen->geometry().size());
    EXPECT_NEAR(size.width(), 1366, 1); // 911 x 1.5 at 150 %
    EXPECT_NEAR(size.height(), 768, 1);
    EXPECT_NEAR(screen->devicePixelRatio(), Percent / 100.0, 0.01);
}

TEST(ScreenFit, TheWindowLiesWithinTheWorkArea) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    const QRect area = form.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form.frameGeometry()))
        << form.frameGeometry().width() << "x" << form.frameGeometry().height() << " in "
        << area.width() << "x" << area.height();
}

// At 100 % the layout fits as it is; above, the window takes the most of the
// screen's height that it can.
TEST(ScreenFit, TheLayoutKeepsItsSizeWhereItFitsAndShrinksWhereNot) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    const QSize window = OnScreen(form, form.size());
    if (Percent == 100) {
        EXPECT_EQ(window, QSize(550, 659));
    } else {
        EXPECT_LE(window.height(), 768);
        EXPECT_GT(window.height(), 700) << "the window shrank more than it had to";
        EXPECT_GT(window.width(), 550);
    }
}

TEST(ScreenFit, EveryControlOfEveryScreenLiesWithinTheWindow) {
    const std::string suffix = "-1366x768-" + std::to_string(Percent);
    SaveTheFourScreens(suffix, [](TForm1& form, std::string_view screen) {
        for (const QWidget* control : form.findChildren<QWidget*>()) {
            if (!control->isVisibleTo(&form)) {
                continue;
            }
            const QRect inWindow(control->mapTo(&form, QPoint(0, 0)), control->size());
            EXPECT_TRUE(form.rect().contains(inWindow))
                << screen << ": " << control->objectName().toStdString();
        }
    });
}
