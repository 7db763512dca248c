#pragma once

// The progress bar as the windows show it outside themselves (the Win32
// taskbar button, the Linux launcher entry): the part done in thousandths,
// told again only when it has moved, as the bar moves on every batch of a
// run's events; and whether the window, needing the user, should ask for
// attention: once after a run has shown progress. No GUI library here.

#include <optional>

class TOutsideProgress {
public:
    // The part done to show, when it is new.
    std::optional<int> SetRange(int minimum, int maximum);
    std::optional<int> SetPosition(int position);
    // The bar has gone: true when progress was showing.
    bool Clear();
    // True once after progress was shown: a box, a question or the finished
    // screen then asks for the user.
    bool TakeAttention();

private:
    std::optional<int> Shown();

    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    int shownPerMille_ = -1; // none shown
    bool ran_ = false;
};
