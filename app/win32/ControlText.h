#pragma once

// Windows-1252 texts on the window's controls, converted explicitly to UTF-16
// for the "W" calls, so that they read the same on any system code page. The
// program's texts break lines with "\r" alone, as the original toolkit drew
// them; a STATIC control and a message box break only at "\r\n".

#include <windows.h>

#include <string>
#include <string_view>

// Every "\r" not already followed by "\n" gets one.
std::string WithCrLf(std::string_view text);

void SetControlText(HWND control, std::string_view ansi);
// The control's text in Windows-1252; a character outside it becomes '?'.
std::string ControlText(HWND control);
