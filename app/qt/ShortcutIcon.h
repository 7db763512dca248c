#pragma once

#include <QPixmap>

// The 32 x 32 picture of the installed program's desktop shortcut, shown on
// the finished screen: a blue tile with an "S" and the shortcut arrow.
QPixmap DrawShortcutIcon();
