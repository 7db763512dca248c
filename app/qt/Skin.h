#pragma once

#include <QString>
#include <QStringView>

class QPalette;

// Where the window's colours come from, texts and backgrounds alike.
enum class TColourScheme {
    Skin,   // the skin's surfaces and the layout's text colours
    System, // the system's palette for every surface, border and text
};

// The system asks for its own colours when its palette is dark (white text
// reads better than black on its window colour: a dark or an inverted
// high-contrast theme) or its theme is a high-contrast one; themeName is the
// desktop's theme or the style's name.
TColourScheme SchemeFor(const QPalette& palette, QStringView themeName);

// The scheme for the application's palette, the GTK theme that the desktop
// names (GTK_THEME) and the application's style.
TColourScheme SystemColourScheme();

// The window's skin: a Qt style sheet compiled into the program. The skin's
// own shapes surfaces and borders only, the text colours being the layout's,
// set on each control with it; the system's variant takes every colour from
// the palette.
QString SkinStyleSheet(TColourScheme scheme = TColourScheme::Skin);
