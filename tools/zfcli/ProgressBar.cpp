/*
 * Draws extraction progress as one terminal line, rebuilt from the last stored figures whenever
 * either of them changes. Since the line stays open, callers must use Clear before writing
 * anything else.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int BarWidth = 30;
constexpr std::size_t NameWidth = 40;

std::string Bar(double percent) {
    // Truncates, so the bar is full only at 100: 50 gives 15 marks and 99.9 gives 29.
    const int filled = static_cast<int>(std::clamp(percent, 0.0, 100.0) / 100.0 * BarWidth);
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(BarWidth - filled), ' ') + "]";
}

// The end of a long name, which tells most about the item.
std::string Tail(const std::string& name) {
    return name.size() <= NameWidth ? name : "..." + name.substr(name.size() - (NameWidth - 3));
}

} // namespace

void TProgressBar::SetItem(std::string nameUtf8, double percent) {
    item_ = std::move(nameUtf8);
    itemPercent_ = percent;
    Draw();
}

void TProgressBar::SetOverall(double percent) {
    overallPercent_ = percent;
    Draw();
}

void TProgressBar::Draw() {
    char figures[32];
    std::snprintf(figures, sizeof figures, " %5.1f%% item %5.1f%% ", overallPercent_, itemPercent_);
    // Returning to the start and erasing to the end keeps remnants of a longer previous name from
    // showing.
    out_ << "\r\x1b[K" << Bar(overallPercent_) << figures << Tail(item_) << std::flush;
    shown_ = true;
}

void TProgressBar::Clear() {
    if (shown_) {
        out_ << "\r\x1b[K" << std::flush;
        shown_ = false;
    }
}
