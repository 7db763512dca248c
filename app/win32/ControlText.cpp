/*
 * Moves text between Windows-1252 strings and controls. Writing completes the line breaks first
 * and reading does not undo that, so a text set with "\r" can come back with "\r\n".
 */
#include "app/win32/ControlText.h"

#include "app/win32/Win32Error.h"
#include "platform/WideTextWindows.h"

std::string WithCrLf(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        result += text[i];
        // The end is tested before the next character is read; "a\rb\r\n" becomes "a\r\nb\r\n".
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            result += '\n';
        }
    }
    return result;
}

TAnsiString WithCrLf(TAnsiStringView ansi) {
    return TAnsiString(WithCrLf(ansi.Bytes()));
}

void SetControlText(HWND control, TAnsiStringView text) {
    CheckWin32(SetWindowTextW(control, platform::WideFromAnsi(WithCrLf(text)).c_str()),
               "SetWindowTextW");
}

TAnsiString ControlText(HWND control) {
    // The extra character is room for the terminating null, which GetWindowTextW writes but leaves
    // out of its returned count, so the resize drops it.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return codepages::WideToAnsi(platform::FromWide(text));
}
