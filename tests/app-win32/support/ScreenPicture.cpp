/*
 * Copies a window's client area from the screen into a memory bitmap, reads it back as 32-bit rows
 * and, if asked, encodes those rows as a PNG. SaveClientPicture builds on TakeClientPicture, so
 * the file and the returned size come from the same capture. Failures are thrown as exceptions.
 * Saving needs COM initialised on the calling thread; taking a picture does not.
 */
#include "support/ScreenPicture.h"

#include "app/win32/Handles.h"
#include "app/win32/Win32Error.h"

#include <wincodec.h>

#include <stdexcept>
#include <vector>

namespace {

template <typename Interface> struct TComReleaser {
    // COM objects are reference counted, so they are released, not deleted. unique_ptr does not
    // call this for a null pointer.
    void operator()(Interface* object) const { object->Release(); }
};
template <typename Interface>
using TComPointer = std::unique_ptr<Interface, TComReleaser<Interface>>;

void Check(HRESULT result, const char* operation) {
    if (FAILED(result)) {
        throw EWin32Error(operation, static_cast<DWORD>(result));
    }
}

// Top-down 32-bit pixels of the client area as it is on the screen.
std::vector<BYTE> ClientPixels(HWND window, SIZE size) {
    HDC screen = GetDC(window);
    const TMemoryDcHandle dc(CreateCompatibleDC(screen));
    const TBitmapHandle bitmap(CreateCompatibleBitmap(screen, size.cx, size.cy));
    bool copied = false;
    if (dc && bitmap) {
        // The inner scope takes the bitmap out of the DC again before GetDIBits, which requires a
        // bitmap that is not selected into one.
        const TSelectedObject selected(dc.get(), bitmap.get());
        copied = BitBlt(dc.get(), 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    }
    // Released before the check, which may throw. If the DC or bitmap could not be created, copied
    // is still false and the check catches that as well.
    ReleaseDC(window, screen);
    CheckWin32(copied, "BitBlt");
    BITMAPINFO info{};
    // The negative height asks for top-down rows, the order in which At indexes them; a positive
    // one would turn the picture upside down.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    // Rows of 4-byte pixels need no padding: 550 x 659 takes 550 * 659 * 4 = 1449800 bytes.
    std::vector<BYTE> pixels(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy) * 4);
    // GetDIBits returns the number of rows it copied, so fewer than the full height counts as a
    // failure.
    CheckWin32(GetDIBits(dc.get(), bitmap.get(), 0, static_cast<UINT>(size.cy), pixels.data(),
                         &info, DIB_RGB_COLORS) == size.cy,
               "GetDIBits");
    return pixels;
}

void WritePng(const std::vector<BYTE>& pixels, SIZE size, const std::filesystem::path& png) {
    IWICImagingFactory* rawFactory = nullptr;
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_PPV_ARGS(&rawFactory)),
          "CoCreateInstance(WICImagingFactory)");
    // Owned only once the call has succeeded; from here a later throw still releases it. The other
    // interfaces below follow the same pattern.
    const TComPointer<IWICImagingFactory> factory(rawFactory);

    IWICStream* rawStream = nullptr;
    Check(factory->CreateStream(&rawStream), "CreateStream");
    const TComPointer<IWICStream> stream(rawStream);
    Check(stream->InitializeFromFilename(png.wstring().c_str(), GENERIC_WRITE),
          "InitializeFromFilename");

    IWICBitmapEncoder* rawEncoder = nullptr;
    Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &rawEncoder), "CreateEncoder");
    const TComPointer<IWICBitmapEncoder> encoder(rawEncoder);
    Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "Initialize");

    IWICBitmapFrameEncode* rawFrame = nullptr;
    Check(encoder->CreateNewFrame(&rawFrame, nullptr), "CreateNewFrame");
    const TComPointer<IWICBitmapFrameEncode> frame(rawFrame);
    Check(frame->Initialize(nullptr), "Frame Initialize");
    Check(frame->SetSize(static_cast<UINT>(size.cx), static_cast<UINT>(size.cy)), "SetSize");
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    Check(frame->SetPixelFormat(&format), "SetPixelFormat");
    // SetPixelFormat may replace the format with the nearest one the encoder supports. The bytes
    // are written unconverted, so another format would garble them.
    if (format != GUID_WICPixelFormat32bppBGR) {
        throw std::runtime_error("the PNG encoder wants another pixel format");
    }
    // The second argument is the length of a row in bytes, 2200 for a width of 550. The cast is
    // needed because WritePixels takes a non-const pointer, though it only reads.
    Check(frame->WritePixels(static_cast<UINT>(size.cy), static_cast<UINT>(size.cx) * 4,
                             static_cast<UINT>(pixels.size()), const_cast<BYTE*>(pixels.data())),
          "WritePixels");
    // The frame has to be committed before the encoder, which completes the file.
    Check(frame->Commit(), "Frame Commit");
    Check(encoder->Commit(), "Encoder Commit");
}

} // namespace

TClientPicture TakeClientPicture(HWND window) {
    RECT client;
    CheckWin32(GetClientRect(window, &client), "GetClientRect");
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    const SIZE size{client.right, client.bottom};
    return {size, ClientPixels(window, size)};
}

SIZE SaveClientPicture(HWND window, const std::filesystem::path& png) {
    const TClientPicture picture = TakeClientPicture(window);
    WritePng(picture.Pixels, picture.Size, png);
    return picture.Size;
}
