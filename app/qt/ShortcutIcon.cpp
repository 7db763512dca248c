/*
 * Paints the icon in three layers on a transparent pixmap: tile, letter, then arrow box, each over
 * the ones before. The helpers work in a fixed square of 32 units and set the pens, brushes and
 * font they need, so the painter's scale alone decides the final size.
 */
#include "app/qt/ShortcutIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int IconSize = 32;

void DrawTile(QPainter& painter) {
    QLinearGradient fill(0, 0, 0, IconSize);
    fill.setColorAt(0.0, QColor(0x4f, 0x9d, 0xe8));
    fill.setColorAt(1.0, QColor(0x1a, 0x4f, 0x9c));
    painter.setPen(QPen(QColor(0x10, 0x35, 0x6b), 1));
    painter.setBrush(fill);
    // The 1-unit pen is centred on 1.5 and 30.5, so at 32 x 32 the straight edges fill whole
    // pixels instead of blurring over two.
    painter.drawRoundedRect(QRectF(1.5, 1.5, IconSize - 3, IconSize - 3), 6, 6);
}

void DrawLetter(QPainter& painter) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The rectangle spans x 4 to 32 and y 0 to 28, which centres the letter at (18, 14), away from
    // the arrow box at the lower left.
    painter.drawText(QRect(4, 0, IconSize - 4, IconSize - 4), Qt::AlignCenter, QStringLiteral("S"));
}

// The small white box with a curved arrow that marks a shortcut.
void DrawShortcutArrow(QPainter& painter) {
    const QRectF box(1.5, 18.5, 12, 12);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    QPainterPath arrow;
    arrow.moveTo(4.5, 28);
    arrow.cubicTo(4.5, 24, 6.5, 22, 10, 22);
    painter.setPen(QPen(QColor(0x10, 0x35, 0x6b), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
    QPolygonF head;
    head << QPointF(8, 19.5) << QPointF(12.5, 22) << QPointF(8, 24.5);
    painter.setBrush(QColor(0x10, 0x35, 0x6b));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(head);
}

} // namespace

QPixmap DrawShortcutIcon(int pixels) {
    QPixmap icon(pixels, pixels);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn at the size asked for, not stretched from 32 pixels: crisp at
    // any scale.
    painter.scale(qreal(pixels) / IconSize, qreal(pixels) / IconSize);
    DrawTile(painter);
    DrawLetter(painter);
    DrawShortcutArrow(painter);
    return icon;
}
