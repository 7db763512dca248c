#pragma once

// Every event handler of a window runs guarded: an exception that escapes it
// is shown in the error box and goes no further, so nothing crosses the
// toolkit's event loop and the program goes on.

#include <functional>
#include <string>
#include <string_view>

// The error box's text: a full stop is appended when the text is not empty
// and its last character's code is above that of "." (46).
std::string WithFullStop(std::string_view text);

// Runs one handler; the text of an exception that escapes it, with its full
// stop, goes to showError (empty for an exception without a text).
void RunGuarded(const std::function<void()>& handler,
                const std::function<void(std::string_view utf8)>& showError);
