#pragma once

// Windows-1252 texts on the window's controls, converted explicitly to UTF-16
// for the "W" calls, so that they read the same on any system code page. The
// program's texts break lines with "\r" alone, as the original toolkit drew
// them; a STATIC control and a message box break only at "\r\n".

#include "platform/AnsiString.h"

#include <windows.h>

#include <string>
#include <string_view>

// Every "\r" not already followed by "\n" gets one, in UTF-8 text (a box's)
// or in Windows-1252 text (a control's): the two agree on both bytes.
std::string WithCrLf(std::string_view utf8);
TAnsiString WithCrLf(TAnsiStringView ansi);

void SetControlText(HWND control, TAnsiStringView text);
// The control's text; a character outside Windows-1252 becomes '?'.
TAnsiString ControlText(HWND control);
