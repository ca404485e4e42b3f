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
// логотип..." (the logo area as a PNG or BMP file), "Язык / Мова / Language" (the three
// languages: a choice shows every text of the window in it at once and is remembered) and the
// About box. Closing the window ends the program.
// The model, the placement, the three check boxes, the halftone method, the folder of the last picture
// chosen (where the open-file dialog starts) and the window's position, restored only onto a screen
// that shows its title bar and kept whole on it, are remembered between runs; the sliders, the turn
// and the picture are not. What the controls do and show is the core's (window/main_window_model.h):
// this class holds the controls, passes each action on and draws what the model then shows.

#include <optional>
#include <string>

#include "win32/dialog.h"
#include "win32/logo_view.h"
#include "win32/window_services.h"
#include "window/main_window_model.h"

namespace velior::win32 {

class CVeliorDlg final : public CDialog {
public:
    explicit CVeliorDlg(WindowServices services = {});

    const LogoPreview& Preview() const { return model.Preview(); }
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
    // The program's entries of the system menu, and the halftone list, in the current language.
    void ShowSystemMenu();
    void FillHalftoneList();
    void OnLanguage(Language language);
    void OnPaint();
    void OnHScroll(HWND trackbar);
    void OnVScroll();
    // A click on a check box or a radio button, or a choice in the halftone list.
    void OnKeepProportions();
    void OnHalftone();
    void OnCentred();
    void OnNegative();
    void OnPlacement(LogoPlacement placement);
    void OnModel(EcrModel model);
    void OnAutoThreshold();
    void OnTurn();
    void OnSaveLogo();
    void OnChoosePicture();
    void TellPictureRefused(const DecodeOutcome& outcome, const std::string& path);
    void OnWriteToECR();
    void OnDpiChanged(const RECT& suggested);
    // What the model shows, to the controls and the preview, changing only what differs: each
    // change repaints its control, and a drag calls in here on every move.
    void ShowModel();
    void PlaceAsRemembered();
    void RememberPosition();

    WindowServices services;
    MainWindowModel model;
    std::optional<MainWindowShown> shown;  // what the controls show; none before the first ShowModel
    std::string startPicture;
    DecodeOutcome startOutcome;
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
    HWND turnAngle = nullptr;
};

}  // namespace velior::win32
