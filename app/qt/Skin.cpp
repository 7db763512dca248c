/*
 * Decides whether the window takes its own colours or the system's, and loads the matching style
 * sheet from the compiled-in resource. The application's palette and two theme names feed the
 * decision, and the resulting scheme selects the sheet.
 */
#include "app/qt/Skin.h"

#include "app/WindowColours.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QStyle>

// The resource lives in a static library: register it before first use.
// Q_INIT_RESOURCE must be used at global scope.
static void InitSkinResource() {
    Q_INIT_RESOURCE(skin);
}

TColourScheme SchemeFor(const QPalette& palette, QStringView themeName) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window).toRgb();
    const TRgb surface{static_cast<unsigned char>(window.red()),
                       static_cast<unsigned char>(window.green()),
                       static_cast<unsigned char>(window.blue())};
    // The name counts even when the palette is light, so a black-on-white high-contrast theme,
    // which IsDark alone would not catch, still gets the system's colours.
    const bool highContrast = themeName.contains(u"contrast", Qt::CaseInsensitive);
    return IsDark(surface) || highContrast ? TColourScheme::System : TColourScheme::Skin;
}

TColourScheme SystemColourScheme() {
    const QString theme = qEnvironmentVariable("GTK_THEME");
    const QStyle* style = QApplication::style();
    const QString styleName = style ? style->name() : QString();
    const QPalette palette = QApplication::palette();
    // Either name is enough: GTK_THEME set to "HighContrast" gives System although the style is
    // called "fusion".
    return SchemeFor(palette, theme) == TColourScheme::System ||
                   SchemeFor(palette, styleName) == TColourScheme::System
               ? TColourScheme::System
               : TColourScheme::Skin;
}

QString SkinStyleSheet(TColourScheme scheme) {
    InitSkinResource();
    QFile file(scheme == TColourScheme::Skin ? QStringLiteral(":/skin/Sendara.qss")
                                             : QStringLiteral(":/skin/Sendara-system.qss"));
    // A sheet that cannot be opened gives an empty string, not an error.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}
