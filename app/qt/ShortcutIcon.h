#pragma once

#include <QPixmap>

// The picture of the installed program's desktop shortcut, shown on the
// finished screen: a blue tile with an "S" and the shortcut arrow, 32 x 32
// pixels at 96 DPI, drawn pixels x pixels.
QPixmap DrawShortcutIcon(int pixels = 32);
