#pragma once

// Windows-1252 texts on the window's controls, through the "A" calls. The
// program's texts break lines with "\r" alone, as the original toolkit drew
// them; a STATIC control and a message box break only at "\r\n".

#include <windows.h>

#include <string>
#include <string_view>

// Every "\r" not already followed by "\n" gets one.
std::string WithCrLf(std::string_view text);

void SetControlText(HWND control, std::string_view ansi);
std::string ControlText(HWND control);
