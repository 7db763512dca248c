// The window under the system's high-contrast colours, and under a dark
// scheme chosen while it is open: every surface, border and text takes the
// system's colours, so that every text stands out. Pictures of the four
// screens under each, beside the skin's.
#include "app/win32/Skin.h"
#include "support/FourScreenPictures.h"
#include "support/ScreenContrast.h"
#include "support/ScreenPicture.h"
#include "support/ShownForm.h"

#include <array>
#include <gtest/gtest.h>

namespace {

constexpr std::array<int, 5> Elements = {COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                         COLOR_BTNTEXT, COLOR_HIGHLIGHT};

// The system's colours of Elements for as long as the object lives, as the
// user would choose them in the control panel (every window is told).
class ScopedSystemColours {
public:
    explicit ScopedSystemColours(const std::array<COLORREF, Elements.size()>& colours) {
        for (size_t i = 0; i < Elements.size(); ++i) {
            previous_[i] = GetSysColor(Elements[i]);
        }
        Set(colours);
    }
    ~ScopedSystemColours() { Set(previous_); }
    ScopedSystemColours(const ScopedSystemColours&) = delete;
    ScopedSystemColours& operator=(const ScopedSystemColours&) = delete;

private:
    static void Set(const std::array<COLORREF, Elements.size()>& colours) {
        EXPECT_TRUE(
            SetSysColors(static_cast<int>(Elements.size()), Elements.data(), colours.data()));
    }
    std::array<COLORREF, Elements.size()> previous_{};
};

constexpr std::array<COLORREF, Elements.size()> DarkScheme = {
    RGB(0x20, 0x20, 0x20), RGB(0xe0, 0xe0, 0xe0), RGB(0x33, 0x33, 0x33), RGB(0xff, 0xff, 0xff),
    RGB(0x3d, 0x7a, 0xb8)};
constexpr std::array<COLORREF, Elements.size()> LightScheme = {
    RGB(0xff, 0xff, 0xff), RGB(0x00, 0x00, 0x00), RGB(0xf0, 0xf0, 0xf0), RGB(0x00, 0x00, 0x00),
    RGB(0x00, 0x78, 0xd7)};

TRgb WindowSurface(const TForm1& form) {
    return TakeClientPicture(form.Handle()).At(2, 2);
}

} // namespace

TEST(HighContrast, TheSystemAsksForItsColours) {
    ASSERT_EQ(GetSysColor(COLOR_WINDOW), RGB(0, 0, 0))
        << "the test prefix's colours did not reach the program";
    EXPECT_TRUE(SystemAsksForItsColours());
}

TEST(HighContrast, EveryTextStandsOutOnEachScreen) {
    SaveTheFourScreens("-contrast", ExpectTextsContrast);
}

TEST(HighContrast, EveryTextStandsOutUnderADarkScheme) {
    const ScopedSystemColours dark(DarkScheme);
    SaveTheFourScreens("-dark", ExpectTextsContrast);
}

// The user leaves high contrast for the usual light colours and goes back,
// the window open: the skin comes back, then the system's colours again.
TEST(HighContrast, TheWindowFollowsAChangeOfTheSystemsColours) {
    ShownForm shown;
    TForm1& form = shown.Form;
    GoToScreen(form, TScreen::SignIn);
    form.ProcessMessages();
    const TRgb black = WindowSurface(form);
    EXPECT_EQ(black.Red + black.Green + black.Blue, 0);
    {
        const ScopedSystemColours light(LightScheme);
        form.ProcessMessages();
        EXPECT_FALSE(SystemAsksForItsColours());
        const TRgb skin = WindowSurface(form);
        EXPECT_EQ((std::array<int, 3>{skin.Red, skin.Green, skin.Blue}),
                  (std::array<int, 3>{0xec, 0xe9, 0xd8}));
        ExpectTextsContrast(form, "signin, light");
    }
    form.ProcessMessages();
    const TRgb again = WindowSurface(form);
    EXPECT_EQ(again.Red + again.Green + again.Blue, 0);
    ExpectTextsContrast(form, "signin, high contrast again");
}
