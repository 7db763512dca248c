#pragma once

// Every modal box of a window goes through one replaceable handler, so tests
// can see what would be shown and answer it without a person. Each window
// supplies only the box itself, the default handler (ShowMessageBox: a
// QMessageBox in app/qt/MessageBox.cpp, a Windows message box in
// app/win32/MessageBox.cpp), and the program's title; this file is built
// into each window's library.
//
//   ShowMessage(texts::InvoiceSaved);         // Windows-1252: no icon, one "OK"
//   ShowErrorBox(WithFullStop(error.what())); // error icon, one "OK"
//   RunGuarded([&] { ... });                  // an escaping exception -> error box

#include "app/GuardedHandler.h"
#include "platform/AnsiString.h"

#include <functional>
#include <string>
#include <string_view>

enum class TMessageKind {
    Message, // the operations' own messages: no icon, one "OK"
    Error,   // an exception that left a handler: error icon, one "OK"
};

struct TShownMessage {
    TMessageKind Kind;
    std::string Text;    // UTF-8; "\r" and "\r\n" are shown as line breaks
    std::string Caption; // UTF-8: the application's title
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

// The window's own box, the handler when no other is installed: centred on
// the screen, modal for the program, its text as plain text. The control
// that had the focus has it again afterwards.
void ShowMessageBox(const TShownMessage& message);

// The caption of every box: the program file's name without extension.
std::string ApplicationTitle();

// A modal message box with a Windows-1252 text; returns when it is closed.
void ShowMessage(TAnsiStringView text);

// The error box for a UTF-8 text that already carries its full stop.
void ShowErrorBox(std::string_view utf8);

// Runs one event handler; an exception that escapes it is shown in the error
// box and goes no further, so nothing crosses the window's event loop.
void RunGuarded(const std::function<void()>& handler);
