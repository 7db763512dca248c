#pragma once

// Owners of the window's Windows handles: each frees its handle once, in its
// destructor, and can be moved but not copied.

#include <windows.h>

#include <memory>
#include <type_traits>

struct TWindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using TWindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroyer>;

struct TGdiObjectDeleter {
    void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <typename Handle>
using TGdiHandle = std::unique_ptr<std::remove_pointer_t<Handle>, TGdiObjectDeleter>;
using TFontHandle = TGdiHandle<HFONT>;
using TBrushHandle = TGdiHandle<HBRUSH>;
using TPenHandle = TGdiHandle<HPEN>;
using TBitmapHandle = TGdiHandle<HBITMAP>;

struct TIconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using TIconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, TIconDestroyer>;

struct TDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
// A device context made by CreateCompatibleDC.
using TMemoryDcHandle = std::unique_ptr<std::remove_pointer_t<HDC>, TDcDeleter>;

// Selects an object into a device context for as long as it lives.
class TSelectedObject {
public:
    TSelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~TSelectedObject() { SelectObject(dc_, previous_); }
    TSelectedObject(const TSelectedObject&) = delete;
    TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
