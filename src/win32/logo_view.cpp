#include "win32/logo_view.h"

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace velior::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 1;

// The logo area as a one-bit, top-down device-independent bitmap: index 0 white, 1 black. The
// area's rows are packed as such a bitmap packs them (the most significant bit is the leftmost dot,
// 24 bytes a row, already a whole number of 32-bit words), so each row is copied as it stands.
struct MonochromeBitmap {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
};

MonochromeBitmap LogoBitmapInfo()
{
    MonochromeBitmap info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = kLogoAreaWidth;
    info.header.biHeight = -kLogoAreaHeight;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colours[0] = {255, 255, 255, 0};
    info.colours[1] = {0, 0, 0, 0};
    return info;
}

}  // namespace

CLogoView::~CLogoView()
{
    if (control != nullptr) RemoveWindowSubclass(control, Subclass, kSubclassId);
}

void CLogoView::Attach(HWND window)
{
    control = window;
    SetWindowSubclass(control, Subclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void CLogoView::LoadPicture(const std::wstring& path, const PictureDecoder& decode)
{
    preview.DropPicture();
    preview.LoadPicture(decode(path));
    Repaint();
}

void CLogoView::SetLogoSize(int width, int height)
{
    preview.SetLogoSize(width, height);
    Repaint();
}

void CLogoView::SetLogoWidth(int width)
{
    preview.SetLogoWidth(width);
    Repaint();
}

void CLogoView::SetLogoHeight(int height)
{
    preview.SetLogoHeight(height);
    Repaint();
}

void CLogoView::SetKeepProportions(bool keep)
{
    preview.SetKeepProportions(keep);
    Repaint();
}

void CLogoView::SetThreshold(int threshold)
{
    preview.SetThreshold(threshold);
    Repaint();
}

void CLogoView::SetDither(bool dither)
{
    preview.SetDither(dither);
    Repaint();
}

void CLogoView::Repaint()
{
    if (control != nullptr) InvalidateRect(control, nullptr, FALSE);
}

void CLogoView::OnPaint()
{
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(control, &paint);
    Paint(dc);
    EndPaint(control, &paint);
}

void CLogoView::Paint(HDC dc)
{
    RECT client;
    GetClientRect(control, &client);

    static const MonochromeBitmap info = LogoBitmapInfo();
    std::array<std::uint8_t, kLogoRowBytes * kLogoAreaHeight> bits;
    for (int y = 0; y < kLogoAreaHeight; ++y)
        std::memcpy(bits.data() + y * kLogoRowBytes, preview.Area().Row(y).data(), kLogoRowBytes);
    SetDIBitsToDevice(dc, 0, 0, kLogoAreaWidth, kLogoAreaHeight, 0, 0, 0, kLogoAreaHeight, bits.data(),
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    // The rest of the control white, without painting over the dots just drawn.
    ExcludeClipRect(dc, 0, 0, kLogoAreaWidth, kLogoAreaHeight);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectClipRgn(dc, nullptr);
}

LRESULT CALLBACK CLogoView::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR self)
{
    switch (message) {
        case WM_ERASEBKGND:
            return TRUE;  // every pixel is painted by OnPaint
        case WM_PAINT:
            reinterpret_cast<CLogoView*>(self)->OnPaint();
            return 0;
        case WM_PRINTCLIENT:  // the client area into another device context, as a print or a capture asks
            reinterpret_cast<CLogoView*>(self)->Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        default:
            return DefSubclassProc(window, message, wParam, lParam);
    }
}

}  // namespace velior::win32
