#include "win32/logo_view.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "picture/preview_fit.h"

namespace velior::win32 {
namespace {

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

// Around the logo area: the printable area's bounds, and no dot.
constexpr COLORREF kOutside = RGB(0xD0, 0xD0, 0xD0);

}  // namespace

CLogoView::~CLogoView()
{
    Detach();
}

void CLogoView::Attach(HWND window, const LogoPreview& shown)
{
    control = window;
    preview = &shown;
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    staticProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CLogoView::Procedure)));
}

void CLogoView::Detach()
{
    // The control may outlive this view (a dialog window is destroyed after its members): it gets
    // its own procedure back and no pointer to a view that is gone.
    if (control == nullptr) return;
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(staticProcedure));
    SetWindowLongPtrW(control, GWLP_USERDATA, 0);
    control = nullptr;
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
        std::memcpy(bits.data() + y * kLogoRowBytes, preview->Area().Row(y).data(), kLogoRowBytes);
    const PreviewFit fit = FitPreview(client.right, client.bottom);
    const int width = kLogoAreaWidth * fit.scale;
    const int height = kLogoAreaHeight * fit.scale;
    // Each dot a square of whole pixels: enlarging by a whole factor repeats pixels, never blends.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, fit.x, fit.y, width, height, 0, 0, kLogoAreaWidth, kLogoAreaHeight, bits.data(),
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    // The rest of the control grey, without painting over the dots just drawn.
    ExcludeClipRect(dc, fit.x, fit.y, fit.x + width, fit.y + height);
    SetDCBrushColor(dc, kOutside);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SelectClipRgn(dc, nullptr);
}

LRESULT CALLBACK CLogoView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<CLogoView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_ERASEBKGND:
            return TRUE;  // every pixel is painted by OnPaint
        case WM_PAINT:
            self->OnPaint();
            return 0;
        case WM_PRINTCLIENT:  // the client area into another device context, as a print or a capture asks
            self->Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_NCDESTROY: {
            const WNDPROC own = self->staticProcedure;
            self->Detach();
            return CallWindowProcW(own, window, message, wParam, lParam);
        }
        default:
            return CallWindowProcW(self->staticProcedure, window, message, wParam, lParam);
    }
}

}  // namespace velior::win32
