#pragma once

// The hourglass for every window of the application while an object of this
// type lives, put back on every path out of the scope.

#include <QApplication>

class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Puts the application's cursor back to the default, whatever was set before,
// when the scope ends on any path.
class TDefaultCursorAtEnd {
public:
    TDefaultCursorAtEnd() = default;
    ~TDefaultCursorAtEnd() {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    TDefaultCursorAtEnd(const TDefaultCursorAtEnd&) = delete;
    TDefaultCursorAtEnd& operator=(const TDefaultCursorAtEnd&) = delete;
};
