// The window's colours: texts and their backgrounds come from one source, the
// skin's or the system's, so every text stands out under any palette, dark
// and high-contrast ones included. Pictures of the four screens under a dark
// and a high-contrast palette, beside the skin's.
#include "app/qt/Skin.h"
#include "support/FormProbe.h"
#include "support/ScreenContrast.h"
#include "support/ScreenPictures.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

QPalette PaletteOf(const char* window, const char* text, const char* base, const char* typed,
                   const char* button, const char* buttonText, const char* highlight) {
    QPalette palette;
    const QColor highlighted = QColor(highlight).lightness() < 128 ? Qt::white : Qt::black;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor(window));
        palette.setColor(group, QPalette::WindowText, QColor(text));
        palette.setColor(group, QPalette::Base, QColor(base));
        palette.setColor(group, QPalette::Text, QColor(typed));
        palette.setColor(group, QPalette::Button, QColor(button));
        palette.setColor(group, QPalette::ButtonText, QColor(buttonText));
        palette.setColor(group, QPalette::Highlight, QColor(highlight));
        palette.setColor(group, QPalette::HighlightedText, highlighted);
    }
    return palette;
}

// A dark theme's palette, and an inverted high-contrast one (as Windows'
// "High Contrast Black").
QPalette DarkPalette() {
    return PaletteOf("#2b2b2b", "#f0f0f0", "#1e1e1e", "#f0f0f0", "#3c3c3c", "#f0f0f0", "#3d7ab8");
}
QPalette HighContrastPalette() {
    return PaletteOf("#000000", "#ffffff", "#000000", "#ffffff", "#000000", "#ffff00", "#1aebff");
}
// A light window whose texts are white: texts that took the palette's colour
// over the skin's backgrounds would vanish.
QPalette WhiteTextsPalette() {
    return PaletteOf("#efefef", "#ffffff", "#ffffff", "#ffffff", "#efefef", "#ffffff", "#308cc6");
}

// The application's palette for as long as the object lives.
class ScopedPalette {
public:
    explicit ScopedPalette(const QPalette& palette) : previous_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ScopedPalette() { QApplication::setPalette(previous_); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette previous_;
};

struct TSchemeCase {
    const char* Name;
    QPalette (*Palette)();
    const char* Theme;
    TColourScheme Expected;
};

const TSchemeCase SchemeCases[] = {
    {"LightPalette", [] { return QPalette(QColor("#efefef")); }, "Adwaita", TColourScheme::Skin},
    {"DarkPalette", DarkPalette, "Adwaita-dark", TColourScheme::System},
    {"InvertedHighContrast", HighContrastPalette, "HighContrastInverse", TColourScheme::System},
    {"LightHighContrastTheme", [] { return QPalette(QColor("#ffffff")); }, "HighContrast",
     TColourScheme::System},
    {"WhiteTextsOnALightWindow", WhiteTextsPalette, "", TColourScheme::Skin},
};

} // namespace

TEST(ColourScheme, TheSystemsColoursWhereItsPaletteIsDarkOrItsThemeHighContrast) {
    for (const TSchemeCase& c : SchemeCases) {
        EXPECT_EQ(SchemeFor(c.Palette(), QString::fromLatin1(c.Theme)), c.Expected) << c.Name;
    }
}

// Pictures of the four screens under each palette, beside the skin's.
TEST(Colours, UnderADarkPaletteEveryTextStandsOut) {
    const ScopedPalette dark(DarkPalette());
    SaveTheFourScreens("-dark", ExpectTextsContrast);
}

TEST(Colours, UnderAHighContrastPaletteEveryTextStandsOut) {
    const ScopedPalette contrast(HighContrastPalette());
    SaveTheFourScreens("-contrast", ExpectTextsContrast);
}

TEST(Colours, TheSkinsTextsKeepTheirColourWhateverThePalettesTexts) {
    const ScopedPalette whiteTexts(WhiteTextsPalette());
    VisitTheFourScreens(ExpectTextsContrast);
}

// The user turns a dark theme on and off while the window is open.
TEST(Colours, FollowAChangeOfTheSystemsPalette) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    const QString skin = SkinStyleSheet(TColourScheme::Skin);
    EXPECT_EQ(form.styleSheet(), skin);
    {
        const ScopedPalette dark(DarkPalette());
        QApplication::processEvents();
        EXPECT_EQ(form.styleSheet(), SkinStyleSheet(TColourScheme::System));
        ExpectTextsContrast(form, "welcome, dark");
        const ScopedPalette contrast(HighContrastPalette());
        QApplication::processEvents();
        ExpectTextsContrast(form, "welcome, high contrast after dark");
    }
    QApplication::processEvents();
    EXPECT_EQ(form.styleSheet(), skin);
    ExpectTextsContrast(form, "welcome, light again");
}
