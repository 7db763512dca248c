#pragma once

// One line on a terminal showing the overall and the current item's progress
// of an extraction, redrawn in place.

#include <ostream>
#include <string>

class TProgressBar {
public:
    explicit TProgressBar(std::ostream& out) : out_(out) {}

    void SetItem(std::string nameUtf8, double percent);
    void SetOverall(double percent);
    // Removes the line, so that other output starts on a clean line.
    void Clear();

private:
    void Draw();

    std::ostream& out_;
    std::string item_;
    double itemPercent_ = 0;
    double overallPercent_ = 0;
    bool shown_ = false;
};
