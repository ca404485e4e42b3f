#pragma once
// CLogoView: the main window's preview, the template's static control 1000 painted by this class.
// It paints the logo area of the preview it is given (the main window's model owns it) at a whole
// number of pixels per dot that fits its client area at the screen's DPI, centred on a light grey
// that bounds it (preview_fit.h): what it shows is what a write sends. Without a picture the area
// is all white. Whoever changes the preview calls Repaint. User-interface thread only.

#include <windows.h>

#include "picture/logo_preview.h"

namespace velior::win32 {

class CLogoView {
public:
    CLogoView() = default;
    CLogoView(const CLogoView&) = delete;
    CLogoView& operator=(const CLogoView&) = delete;
    ~CLogoView();

    // Paints the control from now on with the preview's logo area; call once, on the dialog's
    // initialisation. The preview outlives the view.
    void Attach(HWND control, const LogoPreview& preview);
    // The control painted afresh, once the preview has changed.
    void Repaint();

private:
    // The control's window procedure while attached. Not SetWindowSubclass: that looks its data up
    // as a window property on every message, which under Wine is a round trip to the window
    // server, and a slider drag repaints the preview on every move.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach();
    void OnPaint();
    void Paint(HDC dc);

    HWND control = nullptr;
    WNDPROC staticProcedure = nullptr;  // the control's own, which gets every other message
    const LogoPreview* preview = nullptr;
};

}  // namespace velior::win32
