#pragma once
// What the windows remember between runs, and how each stored value is checked on the way back.
// Remembered: the write dialog's port, speed and register number (after a write that succeeded or
// a search that found a register), the model, the placement, the three check boxes and the halftone
// method, the folder of the last picture chosen, the main window's position and the windows'
// language. Not remembered:
// the sliders, the turn and the picture, which belong to one logo.
//
// A value that is missing, out of range or of the wrong type gives its default, the choice of a
// first run; each value stands on its own, so one damaged value costs only itself.
//
//   key              type    accepted                                   default
//   Port             text    COM1 to COM99, present now (else the       COM1
//                            first port present)
//   Speed            number  one of kLineSpeeds                         4800
//   EcrNumber        number  0 to 99                                    01
//   Model            text    "A" or "B" (either case)                   QS-480A
//   Placement        number  1 to 3 (LogoPlacement)                     between receipts
//   KeepProportions  number  0 or 1                                     off
//   Centred          number  0 or 1                                     off
//   Negative         number  0 or 1                                     off
//   Halftone         text    a --dither name ("none", "fs", ...)        none
//   PictureFolder    text    an existing folder                         none: the dialog's own start
//   WindowX, WindowY number  both present, |value| <= kMaxCoordinate    none: the default placement
//   JournalFolder    text    an absolute path                           none: the user's journal folder
//   Language         text    "ru", "uk" or "en"                         none: the system's language
//
// Port, Speed, EcrNumber, Model, Placement, Halftone and JournalFolder may also be set for the whole
// machine by an administrator (layered_settings.h), with the same checks. No window writes
// JournalFolder: it is set by hand or by an administrator.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/language.h"
#include "picture/dither.h"
#include "register/ecr_model.h"
#include "settings/settings_store.h"
#include "write/line_settings.h"

namespace velior {

// Farther than any desktop of screens reaches, in pixels.
inline constexpr std::int32_t kMaxCoordinate = 1 << 20;

// The logo's choices of the main window that outlive a run.
struct LogoChoices {
    EcrModel model = kDefaultModel;
    LogoPlacement placement = kDefaultPlacement;
    bool keepProportions = false;
    bool centred = false;
    bool negative = false;
    Halftone halftone = Halftone::NONE;

    bool operator==(const LogoChoices&) const = default;
};

// A point on the desktop and the usable area of one screen, in the system's pixels; right and
// bottom lie just outside the area.
struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const ScreenPoint&) const = default;
};
struct ScreenArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The main window's remembered choices.
struct RememberedChoices {
    LogoChoices logo;
    std::string pictureFolder;                  // UTF-8; empty: none remembered
    std::optional<ScreenPoint> windowPosition;  // the window's top-left corner, frame included

    static RememberedChoices Load(SettingsStore& store);
};

// The write dialog's line: the remembered port when it is among portsPresent, else the first port
// present; the remembered speed and number.
// The port stored (COM1 to COM99), present or not; nullopt when none is.
std::optional<std::string> LoadPort(SettingsStore& store);
// An enforced port stays, present or not: it is the administrator's choice.
LineSettings LoadLine(SettingsStore& store, const std::vector<std::string>& portsPresent);
// The folder of the last picture chosen, when it still exists; empty otherwise.
std::string LoadPictureFolder(SettingsStore& store);

// Where journals and history.csv go: the folder set for the machine; empty for the user's own.
std::string LoadJournalFolder(SettingsStore& store);

// The keys an administrator may set for the machine, and whether a value read from such a layer
// passes the key's check (the same as for the user's values).
bool IsAdministeredKey(std::string_view key);
bool AcceptsText(std::string_view key, const std::string& text);
bool AcceptsNumber(std::string_view key, std::int32_t number);

// The choices a window shows and does not let the user change, as they are enforced.
struct LockedChoices {
    bool port = false;
    bool speed = false;
    bool number = false;
    bool model = false;
    bool placement = false;
    bool halftone = false;

    bool operator==(const LockedChoices&) const = default;
};
LockedChoices Locked(SettingsStore& store);

// The windows' language as last chosen; nullopt when none was, or the value is not one of ours.
std::optional<Language> LoadLanguage(SettingsStore& store);

void SaveLine(SettingsStore& store, const LineSettings& line);
void SaveLogoChoices(SettingsStore& store, const LogoChoices& logo);
void SavePictureFolder(SettingsStore& store, std::string_view folder);
void SaveWindowPosition(SettingsStore& store, ScreenPoint position);
void SaveLanguage(SettingsStore& store, Language language);

// A window's outer size, frame included, in the system's pixels.
struct WindowSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The top-left corner nearest to `topLeft` at which a window of `size` lies wholly inside `area`;
// a window larger than the area keeps its top-left corner (and so its title bar) inside it.
ScreenPoint KeptWholeInside(ScreenPoint topLeft, WindowSize size, const ScreenArea& area);

// Where the main window goes: when the window's title bar would start on one of the screens (its
// top-left kTitleGripWidth x kTitleGripHeight pixels wholly inside the screen's area), the
// remembered position moved just as far as keeps the window of `size` whole on that screen (a
// window remembered at another DPI, or on a screen since made smaller); nullopt (the default
// placement) otherwise.
inline constexpr std::int32_t kTitleGripWidth = 64;
inline constexpr std::int32_t kTitleGripHeight = 16;
std::optional<ScreenPoint> PositionOnScreens(const std::optional<ScreenPoint>& position, WindowSize size,
                                             const std::vector<ScreenArea>& screens);

}  // namespace velior
