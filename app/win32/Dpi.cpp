/*
 * Finds a window's DPI and the frame and message font that go with it. Each per-monitor function
 * is looked up on first use and kept in a static; where it is null, a system-wide call takes its
 * place. OuterSize adds the frame at the target DPI, while ScaledClientSize removes it at the
 * layout's DPI before scaling.
 */
#include "app/win32/Dpi.h"

#include "app/win32/Win32Error.h"

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using TSystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// A user32 function that older Windows lack, or null.
template <typename TFunction> TFunction User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) {
        return nullptr;
    }
    return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : TScale::LayoutDpi;
    if (screen) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : TScale::LayoutDpi;
}

// The frame around a client area at dpi. Without the per-monitor call the
// frame is the system's, at its one DPI.
RECT Frame(DWORD style, DWORD extendedStyle, int dpi) {
    static const auto adjust =
        User32Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    // From an empty rectangle, the adjusted edges are the frame's own widths, with left and top
    // negative or zero.
    RECT frame{0, 0, 0, 0};
    if (adjust) {
        CheckWin32(adjust(&frame, style, FALSE, extendedStyle, static_cast<UINT>(dpi)),
                   "AdjustWindowRectExForDpi");
    } else {
        CheckWin32(AdjustWindowRectEx(&frame, style, FALSE, extendedStyle), "AdjustWindowRectEx");
    }
    return frame;
}

} // namespace

int WindowDpi(HWND window) {
    static const auto dpiForWindow = User32Function<TGetDpiForWindow>("GetDpiForWindow");
    // Zero covers a missing function, a null window and a failed call alike, so one test below
    // leads to the system's DPI.
    const int dpi = dpiForWindow && window ? static_cast<int>(dpiForWindow(window)) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

SIZE OuterSize(SIZE client, DWORD style, DWORD extendedStyle, int dpi) {
    const RECT frame = Frame(style, extendedStyle, dpi);
    // A frame of {-8, -31, 8, 8} turns a client area of 400 x 300 into 416 x 339.
    return SIZE{client.cx + frame.right - frame.left, client.cy + frame.bottom - frame.top};
}

SIZE ScaledClientSize(SIZE outer, DWORD style, DWORD extendedStyle, TScale scale) {
    const RECT frame = Frame(style, extendedStyle, TScale::LayoutDpi);
    // The frame comes off first because it need not grow in proportion: an outer width of 416 less
    // 16 is 400, which becomes 600 at 150 %.
    return SIZE{scale(outer.cx - (frame.right - frame.left)),
                scale(outer.cy - (frame.bottom - frame.top))};
}

LOGFONTW MessageFont(int dpi) {
    static const auto forDpi =
        User32Function<TSystemParametersInfoForDpi>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    // Windows reads cbSize to tell which form of the structure it is given, so it is set before
    // the call.
    metrics.cbSize = sizeof metrics;
    if (forDpi) {
        CheckWin32(
            forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi)),
            "SystemParametersInfoForDpi");
    } else {
        CheckWin32(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0),
                   "SystemParametersInfoW");
    }
    return metrics.lfMessageFont;
}
