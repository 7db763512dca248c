#include "app/win32/ControlText.h"

#include "app/win32/Win32Error.h"

std::string WithCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            result += '\n';
        }
    }
    return result;
}

void SetControlText(HWND control, std::string_view ansi) {
    CheckWin32(SetWindowTextA(control, WithCrLf(ansi).c_str()), "SetWindowTextA");
}

std::string ControlText(HWND control) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}
