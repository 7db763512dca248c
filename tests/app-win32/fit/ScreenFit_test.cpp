// The window on a 1366 x 768 screen at 96, 144 or 192 pixels per inch: it is
// never larger than the screen's work area; where its layout at that DPI
// would not fit, it is scaled down until it does, so every control of every
// screen stays on the screen. Pictures of the four screens at each DPI.
#include "app/win32/Dpi.h"
#include "support/FourScreenPictures.h"
#include "support/ShownForm.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int ScreenDpi = SENDARA_SCREEN_DPI;

RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    EXPECT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor));
    return monitor.rcWork;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

TEST(ScreenFit, TheScreenIsALaptopsAtItsDpi) {
    ShownForm shown;
    ASSERT_EQ(WindowDpi(shown.Form.Handle()), ScreenDpi)
        << "the test prefix's LogPixels did not reach the program";
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1366);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

TEST(ScreenFit, TheWindowLiesWithinTheWorkArea) {
    ShownForm shown;
    RECT outer;
    GetWindowRect(shown.Form.Handle(), &outer);
    EXPECT_TRUE(Contains(WorkArea(shown.Form.Handle()), outer)) << Describe(outer);
}

// At 96 DPI the layout fits as it is; above, the window takes the most of the
// screen's height that it can.
TEST(ScreenFit, TheLayoutKeepsItsSizeWhereItFitsAndShrinksWhereNot) {
    ShownForm shown;
    RECT outer;
    GetWindowRect(shown.Form.Handle(), &outer);
    const RECT area = WorkArea(shown.Form.Handle());
    if (ScreenDpi == 96) {
        EXPECT_EQ(Describe(outer).substr(Describe(outer).find(' ')), " 550x659");
    } else {
        EXPECT_GT(outer.bottom - outer.top, (area.bottom - area.top) * 9 / 10)
            << "the window shrank more than it had to: " << Describe(outer);
        EXPECT_GT(outer.right - outer.left, 550);
    }
}

TEST(ScreenFit, EveryControlOfEveryScreenLiesWithinTheClientArea) {
    const std::string suffix = "-1366x768-" + std::to_string(ScreenDpi);
    SaveTheFourScreens(suffix, [](TForm1& form, std::string_view screen) {
        RECT client;
        GetClientRect(form.Handle(), &client);
        for (const TControlLayout& row : WindowLayout) {
            HWND control = form.ControlOf(row.Control);
            if (row.Kind == TControlKind::Window || !IsWindowVisible(control)) {
                continue;
            }
            RECT bounds;
            GetWindowRect(control, &bounds);
            MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
            EXPECT_TRUE(Contains(client, bounds)) << screen << ": " << row.Name;
        }
    });
}
