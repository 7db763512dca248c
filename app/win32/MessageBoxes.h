#pragma once

// Every modal box of the program goes through one replaceable handler, so
// tests can see what would be shown and answer it without a person. The
// default handler shows a Windows message box: no owner, so it is centred on
// the screen, and task-modal, so the window waits while it is open. Its text
// is always plain: a message box interprets no markup and no "&".
//
//   ShowMessage("Texto en Windows-1252");   // no icon, one "OK"
//   ShowErrorBox(WithFullStop(error.what())); // error icon, one "OK"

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

// The default handler: the Windows message box itself. The control that had
// the focus before it has it again afterwards: disabling the windows for the
// box takes the focus away, and an ownerless box leaves the activation to the
// system.
void ShowMessageBox(const TShownMessage& message);

// The caption of every box: the program file's name without extension.
std::string ApplicationTitle();

// A modal message box with a Windows-1252 text; returns when it is closed.
void ShowMessage(std::string_view ansi);

// The error box for a UTF-8 text that already carries its full stop.
void ShowErrorBox(std::string_view utf8);
