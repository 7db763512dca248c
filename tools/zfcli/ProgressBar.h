#pragma once

// One line on a terminal showing the overall and the current item's progress
// of an extraction, redrawn in place.

#include <ostream>
#include <string>

class TProgressBar {
public:
    explicit TProgressBar(std::ostream& out) : Out(out) {}

    void SetItem(std::string nameUtf8, double percent);
    void SetOverall(double percent);
    // Removes the line, so that other output starts on a clean line.
    void Clear();

private:
    void Draw();

    std::ostream& Out;
    std::string Item;
    double ItemPercent = 0;
    double OverallPercent = 0;
    bool Shown = false;
};
