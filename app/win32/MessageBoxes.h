#pragma once

// Every modal box of the program goes through one replaceable handler, so
// tests can see what would be shown and answer it without a person. The
// default handler shows a Windows message box: no owner, so it is centred on
// the screen, and task-modal, so the window waits while it is open. Its text
// is always plain: a message box interprets no markup and no "&".
//
//   ShowMessage("Texto en Windows-1252");   // no icon, one "OK"
//   RunGuarded([&] { ... });                // escaping exception -> error box

#include <functional>
#include <string>
#include <string_view>

enum class TMessageKind {
    Message, // the operations' own messages: no icon, one "OK"
    Error,   // an exception that left a handler: error icon, one "OK"
};

struct TShownMessage {
    TMessageKind Kind;
    std::string Text;    // Windows-1252 for a message, UTF-8 for the error box
    std::string Caption; // the application's title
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
std::string ApplicationTitle();

// A modal message box with a Windows-1252 text; returns when it is closed.
void ShowMessage(std::string_view ansi);

// The error box for an exception's UTF-8 text, with the full stop added.
void ShowErrorBox(std::string_view utf8);

// The error box's text: a full stop is appended when the text is not empty
// and its last character's code is above that of "." (46).
std::string WithFullStop(std::string_view text);

// Runs one event handler; an exception that escapes it is shown in the error
// box and goes no further, so nothing crosses the message loop.
void RunGuarded(const std::function<void()>& handler);
