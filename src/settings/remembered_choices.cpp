/*
 * Turns stored settings into checked values for the windows and writes the windows' choices back
 * under the same keys. The loading functions read from a SettingsStore and keep a value only when
 * it passes its check; otherwise the default stays or an empty result comes back. AcceptsText and
 * AcceptsNumber offer the checks of the administered keys by key name, built on the same helpers
 * the loaders use. No state is kept here between calls: what is remembered lives in the store. The
 * functions at the end are plain arithmetic that fits a remembered window position to the screens.
 */
#include "settings/remembered_choices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "picture/halftone_names.h"
#include "platform/utf8_path.h"

namespace velior {
namespace {

// The keys, as the table in the header lists them. Stored values outlive versions: never rename.
constexpr std::string_view kPortKey = "Port";
constexpr std::string_view kSpeedKey = "Speed";
constexpr std::string_view kEcrNumberKey = "EcrNumber";
constexpr std::string_view kModelKey = "Model";
constexpr std::string_view kPlacementKey = "Placement";
constexpr std::string_view kKeepProportionsKey = "KeepProportions";
constexpr std::string_view kCentredKey = "Centred";
constexpr std::string_view kNegativeKey = "Negative";
constexpr std::string_view kHalftoneKey = "Halftone";
constexpr std::string_view kPictureFolderKey = "PictureFolder";
constexpr std::string_view kWindowXKey = "WindowX";
constexpr std::string_view kWindowYKey = "WindowY";
constexpr std::string_view kJournalFolderKey = "JournalFolder";
constexpr std::string_view kLanguageKey = "Language";

// Each key here needs its own test in AcceptsText or AcceptsNumber: both end by refusing an
// administered key they have not matched, so a key added only to this list would have its values
// refused as text and as number.
constexpr std::string_view kAdministeredKeys[] = {kPortKey,      kSpeedKey,    kEcrNumberKey,     kModelKey,
                                                  kPlacementKey, kHalftoneKey, kJournalFolderKey};

// The comparison is exact, so a stored "com3" does not match an entry "COM3".
bool IsListedPort(const std::string& port)
{
    const std::vector<std::string>& names = PortChoices().texts;
    return std::find(names.begin(), names.end(), port) != names.end();
}

// A check box: 1 or 0 only, anything else is not ours.
bool LoadFlag(SettingsStore& store, std::string_view key, bool fallback)
{
    const std::optional<std::int32_t> value = store.ReadNumber(key);
    if (value == 1) return true;
    if (value == 0) return false;
    return fallback;
}

// The limit of 1048576 either way also keeps the sums in Inside far from overflowing 32 bits.
std::optional<std::int32_t> LoadCoordinate(SettingsStore& store, std::string_view key)
{
    const std::optional<std::int32_t> value = store.ReadNumber(key);
    if (!value || *value < -kMaxCoordinate || *value > kMaxCoordinate) return std::nullopt;
    return value;
}

// right and bottom are exclusive, hence <=. On a screen from 0 to 1920, a width of 64 fits at x =
// 1856 (1856 + 64 = 1920) but not at 1857.
bool Inside(const ScreenArea& screen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    return x >= screen.left && y >= screen.top && x + width <= screen.right && y + height <= screen.bottom;
}

}  // namespace

// Checks only that the port is a listed one; whether it is present now is for LoadLine to decide.
std::optional<std::string> LoadPort(SettingsStore& store)
{
    std::optional<std::string> port = store.ReadText(kPortKey);
    if (port && !IsListedPort(*port)) port.reset();
    return port;
}

// With COM5 remembered and only COM3 and COM4 present, the line gets COM3. With no ports present,
// or none remembered, the port stays at the initial entry, whether that one is present or not.
LineSettings LoadLine(SettingsStore& store, const std::vector<std::string>& portsPresent)
{
    LineSettings line = ChosenLine(-1, -1, -1);  // the lists' initial entries: COM1, 4800, 01
    if (const std::optional<std::string> port = LoadPort(store)) {
        const bool present = std::find(portsPresent.begin(), portsPresent.end(), *port) != portsPresent.end();
        if (present || store.Enforced(kPortKey))
            line.port = *port;
        else if (!portsPresent.empty())
            line.port = portsPresent.front();  // the remembered one is gone: the one that is there
    }
    if (const std::optional<std::int32_t> speed = store.ReadNumber(kSpeedKey)) {
        // The check must come before the cast, which would turn a negative number into a huge
        // unsigned speed.
        if (IsLineSpeed(*speed)) line.speed = static_cast<std::uint32_t>(*speed);
    }
    if (const std::optional<std::int32_t> number = store.ReadNumber(kEcrNumberKey)) {
        if (const std::optional<EcrNumber> ecr = EcrNumber::OfValue(*number)) line.ecr = *ecr;
    }
    return line;
}

std::string LoadJournalFolder(SettingsStore& store)
{
    const std::optional<std::string> folder = store.ReadText(kJournalFolderKey);
    return folder && AcceptsText(kJournalFolderKey, *folder) ? *folder : std::string();
}

bool IsAdministeredKey(std::string_view key)
{
    return std::find(std::begin(kAdministeredKeys), std::end(kAdministeredKeys), key) != std::end(kAdministeredKeys);
}

// A key outside the administered list passes with any text, since its own loader checks it:
// "Language" gives true here, while "Speed" gives false because its value is a number.
bool AcceptsText(std::string_view key, const std::string& text)
{
    if (key == kPortKey) return IsListedPort(text);
    if (key == kModelKey) return ParseEcrModel(text).has_value();
    if (key == kHalftoneKey) return HalftoneFromOption(text).has_value();
    if (key == kJournalFolderKey)
        return !text.empty() && text.size() <= kMaxStoredText && PathFromUtf8(text).is_absolute();
    return !IsAdministeredKey(key);  // a number's key holds no text of ours
}

// The counterpart of AcceptsText for numbers: "Port" gives false whatever the number, and a key
// that is not administered gives true. RememberedChoices::Load relies on the placement range here
// before it casts the number to LogoPlacement.
bool AcceptsNumber(std::string_view key, std::int32_t number)
{
    if (key == kSpeedKey) return IsLineSpeed(number);
    if (key == kEcrNumberKey) return EcrNumber::OfValue(number).has_value();
    if (key == kPlacementKey)
        return number >= static_cast<int>(LogoPlacement::BETWEEN_RECEIPTS) &&
               number <= static_cast<int>(LogoPlacement::AFTER_ADVERTISING);
    return !IsAdministeredKey(key);  // a text's key holds no number of ours
}

// The values fill LockedChoices by position. All its fields are bool, so a change of order on one
// side alone would still compile and lock the wrong control.
LockedChoices Locked(SettingsStore& store)
{
    return {store.Enforced(kPortKey),  store.Enforced(kSpeedKey),     store.Enforced(kEcrNumberKey),
            store.Enforced(kModelKey), store.Enforced(kPlacementKey), store.Enforced(kHalftoneKey)};
}

std::string LoadPictureFolder(SettingsStore& store)
{
    const std::optional<std::string> folder = store.ReadText(kPictureFolderKey);
    if (!folder || folder->empty() || folder->size() > kMaxStoredText) return {};
    std::error_code error;
    // The error_code overload reports a failed lookup, such as a folder on a drive that is gone,
    // as false instead of throwing. The stored value is left alone, so the folder is found again
    // once it is back.
    return std::filesystem::is_directory(PathFromUtf8(*folder), error) ? *folder : std::string();
}

std::optional<Language> LoadLanguage(SettingsStore& store)
{
    const std::optional<std::string> code = store.ReadText(kLanguageKey);
    if (!code) return std::nullopt;
    // The code alone: a locale name ("uk_UA") is not a value this program wrote.
    for (const Language language : kLanguages) {
        if (*code == LanguageCode(language)) return language;
    }
    return std::nullopt;
}

// Starts from the defaults of LogoChoices and replaces a field only when its stored value passes,
// so an empty store yields the choices of a first run.
RememberedChoices RememberedChoices::Load(SettingsStore& store)
{
    RememberedChoices remembered;
    LogoChoices& logo = remembered.logo;
    if (const std::optional<std::string> text = store.ReadText(kModelKey)) {
        if (const std::optional<EcrModel> model = ParseEcrModel(*text)) logo.model = *model;
    }
    if (const std::optional<std::int32_t> placement = store.ReadNumber(kPlacementKey)) {
        if (AcceptsNumber(kPlacementKey, *placement)) logo.placement = static_cast<LogoPlacement>(*placement);
    }
    logo.keepProportions = LoadFlag(store, kKeepProportionsKey, logo.keepProportions);
    logo.centred = LoadFlag(store, kCentredKey, logo.centred);
    logo.negative = LoadFlag(store, kNegativeKey, logo.negative);
    if (const std::optional<std::string> halftone = store.ReadText(kHalftoneKey)) {
        if (const std::optional<Halftone> method = HalftoneFromOption(*halftone)) logo.halftone = *method;
    }
    remembered.pictureFolder = LoadPictureFolder(store);
    const std::optional<std::int32_t> x = LoadCoordinate(store, kWindowXKey);
    const std::optional<std::int32_t> y = LoadCoordinate(store, kWindowYKey);
    // One coordinate without the other says nothing useful, so a damaged WindowX discards WindowY
    // too.
    if (x && y) remembered.windowPosition = ScreenPoint{*x, *y};
    return remembered;
}

void SaveLine(SettingsStore& store, const LineSettings& line)
{
    // A device path is no entry of the dialog's list: the port then stays as it was remembered.
    if (IsListedPort(line.port)) store.WriteText(kPortKey, line.port);
    store.WriteNumber(kSpeedKey, static_cast<std::int32_t>(line.speed));
    store.WriteNumber(kEcrNumberKey, line.ecr.Value());
}

// Model and halftone are stored as the names that ParseEcrModel and HalftoneFromOption read back
// in Load, not as enum values, so renumbering those enums does not change what a stored value
// means. Placement is stored as its number and has no such protection.
void SaveLogoChoices(SettingsStore& store, const LogoChoices& logo)
{
    store.WriteText(kModelKey, ModelLetter(logo.model));
    store.WriteNumber(kPlacementKey, static_cast<std::int32_t>(logo.placement));
    store.WriteNumber(kKeepProportionsKey, logo.keepProportions ? 1 : 0);
    store.WriteNumber(kCentredKey, logo.centred ? 1 : 0);
    store.WriteNumber(kNegativeKey, logo.negative ? 1 : 0);
    for (const HalftoneName& name : kHalftoneNames) {
        if (name.method == logo.halftone) store.WriteText(kHalftoneKey, name.option);
    }
}

// An empty or overlong folder writes nothing, and the folder remembered before stays.
void SavePictureFolder(SettingsStore& store, std::string_view folder)
{
    if (!folder.empty() && folder.size() <= kMaxStoredText) store.WriteText(kPictureFolderKey, folder);
}

void SaveWindowPosition(SettingsStore& store, ScreenPoint position)
{
    store.WriteNumber(kWindowXKey, position.x);
    store.WriteNumber(kWindowYKey, position.y);
}

void SaveLanguage(SettingsStore& store, Language language)
{
    store.WriteText(kLanguageKey, LanguageCode(language));
}

// On an area from 0 to 1920, a window 800 wide at x = 1500 moves to min(1500, 1120) = 1120. One
// 2000 wide gets min(1500, -80) = -80, and the outer max brings it back to 0; with min and max
// swapped it would end at -80, its corner off the area.
ScreenPoint KeptWholeInside(ScreenPoint topLeft, WindowSize size, const ScreenArea& area)
{
    // The far edges first, then the near ones: a window too large for the area keeps its corner.
    const std::int32_t x = std::max(area.left, std::min(topLeft.x, area.right - size.width));
    const std::int32_t y = std::max(area.top, std::min(topLeft.y, area.bottom - size.height));
    return {x, y};
}

// The first screen that holds the whole grip wins, and the window is then fitted to that screen
// alone. A position at x = -10 with a single screen starting at 0 gives nullopt, even though most
// of the window might show.
std::optional<ScreenPoint> PositionOnScreens(const std::optional<ScreenPoint>& position, WindowSize size,
                                             const std::vector<ScreenArea>& screens)
{
    if (!position) return std::nullopt;
    for (const ScreenArea& screen : screens) {
        if (Inside(screen, position->x, position->y, kTitleGripWidth, kTitleGripHeight))
            return KeptWholeInside(*position, size, screen);
    }
    return std::nullopt;
}

}  // namespace velior
