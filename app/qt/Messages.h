#pragma once

// Every modal box of the program goes through one replaceable handler, so
// tests (and tools) can see what would be shown and answer it without a
// person. The default handler shows a QMessageBox centred on the screen.
//
// Use from any handler:
//   ShowMessage("Texto en Windows-1252");   // message box: no icon, "OK"
//   RunGuarded([&] { ... });                // escaping exception -> error box

#include "app/GuardedHandler.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>

enum class TMessageKind {
    Message, // the operations' own messages: no icon, one "OK"
    Error,   // an exception that left a handler: error icon, one "OK"
};

struct TShownMessage {
    TMessageKind Kind;
    QString Text;    // the text as given; "\r" and "\r\n" are shown as line breaks
    QString Caption; // the application's title
};

using TMessageHandler = std::function<void(const TShownMessage&)>;

// Installs a handler for as long as the object lives, then puts back the
// previous one.
class ScopedMessageHandler {
public:
    explicit ScopedMessageHandler(TMessageHandler handler);
    ~ScopedMessageHandler();
    ScopedMessageHandler(const ScopedMessageHandler&) = delete;
    ScopedMessageHandler& operator=(const ScopedMessageHandler&) = delete;

private:
    TMessageHandler previous_;
};

// The caption of every box: the program file's name without extension.
QString ApplicationTitle();

// A modal message box with a Windows-1252 text; returns when it is closed.
void ShowMessage(std::string_view ansi);

// The error box for a UTF-8 text that already carries its full stop.
void ShowErrorBox(std::string_view utf8);

// Runs one event handler; an exception that escapes it is shown in the error
// box and goes no further, so nothing crosses Qt's event loop.
void RunGuarded(const std::function<void()>& handler);
