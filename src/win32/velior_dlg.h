#pragma once
// CVeliorDlg: the main window (template 102). The user picks a picture, sets the logo's width
// (0 to 192 dots), height (0 to 200 dots) and threshold (0 to 255) with three trackbars, keeps the
// picture's proportions or not ("Сохранять пропорции"), picks a halftone method from the list,
// centres ("По центру") or inverts ("Негатив") the logo, sets the threshold by the picture ("Авто")
// and turns the picture a quarter clockwise ("Повернуть"; the size trackbars follow), watches
// the preview, chooses the placement and the register's model, and starts a write: the command list
// is built from the preview, and after the Z-report question the write dialog runs with it. Every
// trackbar notification, thumb tracking included, reaches the preview at once; the size trackbars
// and the size box show the preview's size, which follows the other side while proportions are
// kept, and the threshold's value stands beside its trackbar; the turn's angle stands under
// "Повернуть", and a new picture starts unturned. A picture that cannot be used is named with the
// reason and leaves the one loaded as it was. Tab reaches every control in the order on screen,
// the arrow keys move within a radio group; Enter presses a focused push button and does nothing
// elsewhere. The window opens centred on its screen and can be minimised; moved to a screen of
// another DPI, it takes the size the system suggests. The system menu holds "Сохранить
// логотип..." (the logo area as a PNG or BMP file) and the About box. Closing the window ends the program.
// The model, the placement, the three check boxes, the halftone method, the folder of the last picture
// chosen (where the open-file dialog starts) and the window's position, restored only onto a screen
// that shows its title bar and kept whole on it, are remembered between runs; the sliders, the turn
// and the picture are not.

#include <string>

#include "win32/dialog.h"
#include "win32/logo_view.h"
#include "win32/window_services.h"

namespace velior::win32 {

class CVeliorDlg final : public CDialog {
public:
    explicit CVeliorDlg(WindowServices services = {});

    const CLogoView& Preview() const { return preview; }
    // The picture named on the command line (UTF-8), opened as the window is made; one that does
    // not decode is named with the reason once the window is up, in the box a chosen one gets.
    void OpenOnStart(std::string path) { startPicture = std::move(path); }

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    // Enter with no push button focused: nothing. It used to close the window, and the picture
    // went with it.
    void OnOK() override {}

private:
    void OnSysCommand(WPARAM command, LPARAM lParam);
    void OnPaint();
    void OnHScroll(HWND trackbar);
    void OnVScroll();
    void OnKeepProportions();
    void OnHalftone();
    void OnCentred();
    void OnNegative();
    void OnAutoThreshold();
    void OnTurn();
    void OnSaveLogo();
    void OnChoosePicture();
    // The preview's picture from the file; the name of one that decodes is kept for the write's record.
    DecodeOutcome LoadPicture(const std::string& path);
    void TellPictureRefused(const DecodeOutcome& outcome, const std::string& path);
    void OnWriteToECR();
    void OnDpiChanged(const RECT& suggested);
    void ShowThreshold();
    // The size trackbars and the size box to the preview's size, changing only what differs: each
    // change repaints its control, and a drag calls in here on every move.
    void ShowLogoSize();
    // The turn's angle under "Повернуть".
    void ShowTurn();
    LogoPlacement Placement() const;
    EcrModel Model() const;
    // The choices of the last run to the controls and through them to the preview.
    void RestoreChoices();
    void RememberOptions();
    void RememberPosition();

    WindowServices services;
    std::string startPicture;
    DecodeOutcome startOutcome;
    std::string pictureName;  // the loaded picture's file name, UTF-8
    HICON icon;
    CLogoView preview;
    // The controls a trackbar move touches, looked up once: under Wine each lookup by number is a
    // round trip to the window server, and a drag makes many moves.
    HWND widthSlider = nullptr;
    HWND heightSlider = nullptr;
    HWND thresholdSlider = nullptr;
    HWND thresholdValue = nullptr;
    HWND sizeBox = nullptr;
    HWND halftoneList = nullptr;
};

}  // namespace velior::win32
