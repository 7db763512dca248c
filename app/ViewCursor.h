#pragma once

// The cursor around a step, put right on every path out of the scope. Any
// view with SetHourglass(bool) will do: a window, or the flow's view.

// The hourglass while the object lives.
template <typename TView> class THourglass {
public:
    explicit THourglass(TView& view) : view_(view) { view_.SetHourglass(true); }
    ~THourglass() { view_.SetHourglass(false); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    TView& view_;
};

// The default cursor when the scope ends, whatever was shown before.
template <typename TView> class TDefaultCursorAtEnd {
public:
    explicit TDefaultCursorAtEnd(TView& view) : view_(view) {}
    ~TDefaultCursorAtEnd() { view_.SetHourglass(false); }
    TDefaultCursorAtEnd(const TDefaultCursorAtEnd&) = delete;
    TDefaultCursorAtEnd& operator=(const TDefaultCursorAtEnd&) = delete;

private:
    TView& view_;
};
