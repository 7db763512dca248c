#pragma once

// The window's cursor around a step of the flow, put right on every path out
// of the scope.

#include "app/InstallationView.h"

// The hourglass while the object lives.
class THourglass {
public:
    explicit THourglass(IInstallationView& view) : view_(view) { view_.SetHourglass(true); }
    ~THourglass() { view_.SetHourglass(false); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    IInstallationView& view_;
};

// The default cursor when the scope ends, whatever was shown before.
class TDefaultCursorAtEnd {
public:
    explicit TDefaultCursorAtEnd(IInstallationView& view) : view_(view) {}
    ~TDefaultCursorAtEnd() { view_.SetHourglass(false); }
    TDefaultCursorAtEnd(const TDefaultCursorAtEnd&) = delete;
    TDefaultCursorAtEnd& operator=(const TDefaultCursorAtEnd&) = delete;

private:
    IInstallationView& view_;
};
