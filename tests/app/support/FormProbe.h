#pragma once

// Small helpers for tests that drive the real window.

#include "app/qt/Program.h"
#include "tests/common/MessageLog.h"
#include "tests/common/ScopedHomeLinux.h"

#include <QString>
#include <memory>
#include <set>
#include <vector>

// The names of the window's own controls that are shown (not those inside
// the panel).
std::set<QString> ShownControls(const TForm1& form);

// True when the dialog shows text in a label that takes it as plain text, so
// markup in it appears as the characters it is made of.
bool ShowsAsPlainText(const QWidget& dialog, const QString& text);

// A window started with its flow in its own temporary home, with the boxes
// recorded.
struct StartedForm {
    ScopedHome Home;
    MessageLog Messages;
    std::unique_ptr<TProgram> Program = std::make_unique<TProgram>();
    TForm1* const Form = &Program->Form;
};
