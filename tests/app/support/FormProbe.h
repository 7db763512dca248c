#pragma once

// Small helpers for tests that drive the real window.

#include "app/MainWindow.h"
#include "app/Messages.h"
#include "tests/common/ScopedHome.h"

#include <QString>
#include <memory>
#include <set>
#include <vector>

// The names of the window's own controls that are shown (not those inside
// the panel).
std::set<QString> ShownControls(const TForm1& form);

// Records every box that would be shown, instead of showing it.
class MessageLog {
public:
    MessageLog();
    const std::vector<TShownMessage>& Shown() const { return shown_; }

private:
    std::vector<TShownMessage> shown_;
    ScopedMessageHandler handler_;
};

// A window started in its own temporary home, with the boxes recorded.
struct StartedForm {
    ScopedHome Home;
    MessageLog Messages;
    std::unique_ptr<TForm1> Form = std::make_unique<TForm1>();
};
