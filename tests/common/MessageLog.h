#pragma once

// Records every box the program would show, instead of showing it, for as
// long as it lives; the tests of both windows use it.

#include "app/MessageBoxes.h"

#include <vector>

class MessageLog {
public:
    MessageLog() : handler_([this](const TShownMessage& message) { shown_.push_back(message); }) {}
    const std::vector<TShownMessage>& Shown() const { return shown_; }

private:
    std::vector<TShownMessage> shown_;
    ScopedMessageHandler handler_;
};
