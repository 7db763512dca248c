/*
 * Takes one picture of the window and measures the contrast of each text in view from its pixels.
 * ShowsText and Uncovered choose the controls, Inset trims their borders, and PixelsOf turns the
 * remaining area into colours for TextContrast. A failed control does not stop the loop, so one
 * run reports all the poor ones on a screen.
 */
#include "support/ScreenContrast.h"

#include "tests/common/TextContrast.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The part of a control where its text lies, inside its border.
int Inset(const QWidget* control) {
    // Border pixels left in the area would be measured along with the text's own colours.
    if (qobject_cast<const QLineEdit*>(control)) {
        return 3;
    }
    return qobject_cast<const QPushButton*>(control) ? 4 : 0;
}

bool ShowsText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return !label->text().isEmpty();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return !edit->text().isEmpty();
    }
    // A button counts whatever its caption, a label or edit only when it holds text; other widgets
    // are skipped.
    return qobject_cast<const QPushButton*>(control) != nullptr;
}

// Shown, and in front at its middle.
bool Uncovered(const TForm1& form, const QWidget* control) {
    if (!control->isVisibleTo(&form)) {
        return false;
    }
    // childAt() gives the innermost widget at that point, so the control itself or something
    // inside it must come back. A control lying under a shown panel yields the panel or one of its
    // children, and is skipped.
    const QWidget* top = form.childAt(control->mapTo(&form, control->rect().center()));
    return top == control || control->isAncestorOf(top);
}

std::vector<TRgb> PixelsOf(const QImage& picture, QRect area, qreal ratio) {
    std::vector<TRgb> pixels;
    // Widget coordinates become picture pixels: at a ratio of 1.5, an area at 40, 120 of 121 x 24
    // becomes 60, 180 of 182 x 36 (181.5 rounds up).
    const QRect onPicture(static_cast<int>(std::lround(area.x() * ratio)),
                          static_cast<int>(std::lround(area.y() * ratio)),
                          static_cast<int>(std::lround(area.width() * ratio)),
                          static_cast<int>(std::lround(area.height() * ratio)));
    // Keeps pixel() inside the picture; an area wholly outside it leaves an empty rectangle, and
    // the loops add nothing.
    const QRect clipped = onPicture.intersected(picture.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            pixels.push_back({static_cast<unsigned char>(qRed(pixel)),
                              static_cast<unsigned char>(qGreen(pixel)),
                              static_cast<unsigned char>(qBlue(pixel))});
        }
    }
    return pixels;
}

} // namespace

void ExpectTextsContrast(TForm1& form, std::string_view screen) {
    // Lets pending layout and style changes take effect before the picture is taken.
    QApplication::processEvents();
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Taken from the picture itself, so it holds at any scale: 825 pixels for a window 550 wide
    // gives 1.5.
    const qreal ratio = static_cast<qreal>(picture.width()) / form.width();
    int measured = 0;
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        if (!ShowsText(control) || !Uncovered(form, control)) {
            continue;
        }
        const int inset = Inset(control);
        // The inset comes off both sides: an edit of 121 x 24 with an inset of 3 leaves 115 x 18.
        const QRect area(control->mapTo(&form, QPoint(inset, inset)),
                         control->size() - QSize(2 * inset, 2 * inset));
        ++measured;
        EXPECT_GE(TextContrast(PixelsOf(picture, area, ratio)), MinimumTextContrast)
            << screen << ": " << control->objectName().toStdString();
    }
    // Without this, a screen on which no control qualified would pass unmeasured.
    EXPECT_GT(measured, 0) << screen;
}
