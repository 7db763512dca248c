#include "app/OutsideProgress.h"

#include <algorithm>
#include <utility>

std::optional<int> TOutsideProgress::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(maximum, minimum);
    return Shown();
}

std::optional<int> TOutsideProgress::SetPosition(int position) {
    position_ = position;
    return Shown();
}

std::optional<int> TOutsideProgress::Shown() {
    ran_ = true;
    const long long total = static_cast<long long>(maximum_) - minimum_;
    const long long done =
        static_cast<long long>(std::clamp(position_, minimum_, maximum_)) - minimum_;
    const int perMille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
    if (perMille == shownPerMille_) {
        return std::nullopt;
    }
    shownPerMille_ = perMille;
    return perMille;
}

bool TOutsideProgress::Clear() {
    const bool showing = shownPerMille_ >= 0;
    shownPerMille_ = -1;
    return showing;
}

bool TOutsideProgress::TakeAttention() {
    return std::exchange(ran_, false);
}
