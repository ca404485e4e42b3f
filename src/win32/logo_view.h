#pragma once
// CLogoView: the main window's preview, the template's static control 1000 painted by this class.
// It owns the picture and the preview state built on it (display size, threshold, the
// black-and-white logo area) and paints the 192 x 200 logo area at a whole number of pixels per dot
// that fits its client area at the screen's DPI, centred on a light grey that bounds it
// (preview_fit.h): what it shows is what a write sends. Without a picture the area is all white.
// Every change repaints it. User-interface thread only.

#include <windows.h>

#include <functional>
#include <string>

#include "picture/logo_preview.h"
#include "picture/picture_change.h"
#include "picture/picture_file.h"

namespace velior::win32 {

// Decodes a picture file (path in UTF-8): DecodePicture, or a test's own (picture_change.h).
using DecodeFile = PictureDecode;

class CLogoView {
public:
    CLogoView() = default;
    CLogoView(const CLogoView&) = delete;
    CLogoView& operator=(const CLogoView&) = delete;
    ~CLogoView();

    // Paints the control from now on; call once, on the dialog's initialisation.
    void Attach(HWND control);
    // Decodes the file and makes it the picture, upright and unturned. A file that cannot be used
    // leaves the picture and the logo as they were; one picture in memory at a time
    // (picture_change.h).
    DecodeOutcome LoadPicture(const std::string& path, const DecodeFile& decode);
    void SetLogoSize(int width, int height);  // dots: 0 to 192 and 0 to 200
    // One side as its trackbar moves; while proportions are kept, the other follows (LogoPreview).
    void SetLogoWidth(int width);
    void SetLogoHeight(int height);
    void SetKeepProportions(bool keep);  // "Сохранять пропорции"
    void SetThreshold(int threshold);    // 0 to 255
    void SetHalftone(Halftone method);   // "Полутона"
    void SetCentred(bool centred);       // "По центру"
    void SetNegative(bool negative);     // "Негатив"
    int SetAutoThreshold();              // "Авто": the level it set
    void TurnClockwise();                // "Повернуть"

    const LogoPreview& Preview() const { return preview; }
    HWND Control() const { return control; }

private:
    // The control's window procedure while attached. Not SetWindowSubclass: that looks its data up
    // as a window property on every message, which under Wine is a round trip to the window
    // server, and a slider drag repaints the preview on every move.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Detach();
    void OnPaint();
    void Paint(HDC dc);
    void Repaint();

    HWND control = nullptr;
    WNDPROC staticProcedure = nullptr;  // the control's own, which gets every other message
    LogoPreview preview;
    std::string picturePath;  // the picture's file, UTF-8; empty: none
};

}  // namespace velior::win32
