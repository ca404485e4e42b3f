#pragma once
// The main window's behaviour, without a widget: the preview and the logo's choices, what the
// window remembers of them, and what pressing "Записать в ЭККА" leads to. A window passes each
// user action to a setter and then draws Shown(): the sliders, the size box, the threshold's
// value, the turn's angle, the halftone list's entry, the radio buttons and the check boxes.
//
// At start the logo is the whole area (192 x 200), the threshold 127, the turn 0°, and the
// placement, the model, the three check boxes and the halftone method are those of the last run
// (RememberedChoices), already in the preview. Every change of one of those choices is remembered
// at once; the sliders, the turn and the picture are not remembered.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "picture/logo_preview.h"
#include "picture/picture_change.h"
#include "picture/picture_filters.h"
#include "settings/remembered_choices.h"
#include "write/write_offer.h"

namespace velior {

// What "Сохранить логотип..." offers: the logo area as a PNG or a BMP file.
inline const std::array<PictureFilter, 2> kLogoSaveFilters{{
    {"PNG (*.png)", "*.png"},
    {"BMP (*.bmp)", "*.bmp"},
}};

// The folder the open-file dialog starts in next time, from the path of the picture chosen: the
// folder with its separator, so that a root stays the root ("C:\", "/"); empty for a bare name.
// Either separator on Windows, '/' elsewhere.
std::string PictureFolderOf(const std::string& path);

// What the window shows, all of it at once.
struct MainWindowShown {
    int width = kLogoAreaWidth;    // the width slider, 0 to 192
    int height = kLogoAreaHeight;  // the height slider, 0 to 200
    std::string sizeText;          // the size box: "width:height"
    int threshold = kDefaultThreshold;
    std::string thresholdText;      // beside its slider: the number velior-cli's --threshold takes
    std::string turnText;           // under "Повернуть"
    std::size_t halftoneEntry = 0;  // the halftone list's entry (kHalftoneNames)
    LogoChoices choices;            // the radio buttons and the check boxes
    // The model's and the placement's radio buttons and the halftone list, where an administrator
    // enforces them: shown, not to be changed.
    bool modelLocked = false;
    bool placementLocked = false;
    bool halftoneLocked = false;

    bool operator==(const MainWindowShown&) const = default;
};

// What pressing "Записать в ЭККА" leads to: either a refusal to show, and nothing more; or the
// Z-report question, and on yes the write dialog with the offer.
struct WritePress {
    std::optional<Refusal> refusal;
    std::string question;  // UTF-8, lines joined by "\n"
    std::optional<WriteOffer> offer;
};

class MainWindowModel {
public:
    // settings: what the window remembers, read here; decode: the platform's picture decoder, or a
    // test's. Both outlive the model.
    MainWindowModel(SettingsStore& settings, PictureDecode decode);

    MainWindowShown Shown() const;
    // What the preview control paints.
    const LogoPreview& Preview() const { return preview; }

    // The picture named on the command line. A file that cannot be used leaves the picture, the
    // size, the threshold and the turn as they were (picture_change.h); one taken starts unturned.
    DecodeOutcome OpenPicture(const std::string& path);
    // A picture chosen in the open-file dialog or dropped on the window: as OpenPicture, and its
    // folder is where the dialog starts next time.
    DecodeOutcome ChoosePicture(const std::string& path);
    // Where the open-file dialog starts: the folder of the last picture chosen, when it still
    // exists; empty for the dialog's own start.
    std::string PictureFolder() const;

    // The sliders: a size side moved (the other follows while proportions are kept), the threshold.
    void SetLogoWidth(int width);
    void SetLogoHeight(int height);
    void SetThreshold(int threshold);
    // The remembered choices.
    void SetKeepProportions(bool keep);
    void SetCentred(bool centred);
    void SetNegative(bool negative);
    // The halftone list's entry; an index outside the list (none chosen) changes nothing.
    void SetHalftoneEntry(int index);
    void SetPlacement(LogoPlacement placement);
    void SetModel(EcrModel model);
    // "Авто" and "Повернуть".
    void SetAutoThreshold();
    void TurnClockwise();

    WritePress PressWrite() const;

    // Where the window goes at its first showing, given its outer size and the screens' usable
    // areas; nullopt: the system's default placement (PositionOnScreens).
    std::optional<ScreenPoint> StartPosition(WindowSize size, const std::vector<ScreenArea>& screens) const;
    // The window's position as it closes (not while minimised: it then stands off every screen).
    void RememberPosition(ScreenPoint position);
    // The "Язык / Мова / Language" menu: every text from now on, and the next run (window_language.h).
    void ChooseLanguage(Language language);

private:
    DecodeOutcome LoadPicture(const std::string& path);
    void RememberChoices();

    SettingsStore& settings;
    PictureDecode decode;
    LogoPreview preview;
    std::string picturePath;  // the preview's picture file; empty: none
    std::string pictureName;  // the last picture taken, by its file name, for the write's record
    LogoChoices choices;
    LockedChoices locked;
    std::optional<ScreenPoint> rememberedPosition;
};

}  // namespace velior
