/*
 * Keeps the main window's state in two places: the preview holds the picture, size, threshold and
 * turn, and the choices hold what is saved between runs. Proportions, centring, negative and
 * halftone go to both and are then saved; placement and model go only to the choices, and the
 * sliders, the automatic threshold and the turn only to the preview. Nothing here notifies the
 * window, which has to call Shown() after an action for a fresh snapshot.
 */
#include "window/main_window_model.h"

#include <utility>

#include "picture/halftone_names.h"
#include "picture/turn_angle.h"
#include "platform/utf8_path.h"
#include "window/window_language.h"

namespace velior {

std::string PictureFolderOf(const std::string& path)
{
#ifdef _WIN32
    constexpr char kSeparators[] = "\\/";
#else
    constexpr char kSeparators[] = "/";
#endif
    const std::size_t last = path.find_last_of(kSeparators);
    // For "/a/b.png" the last separator is at index 2, so the first 3 characters, "/a/", are
    // returned.
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

MainWindowModel::MainWindowModel(SettingsStore& settings, PictureDecode decode)
    : settings(settings), decode(std::move(decode))
{
    const RememberedChoices remembered = RememberedChoices::Load(settings);
    choices = remembered.logo;
    locked = Locked(settings);
    rememberedPosition = remembered.windowPosition;
    // Set on the preview directly: this class's own setters would save the choices again on each
    // call, and SetHalftoneEntry does nothing while the halftone is locked.
    preview.SetKeepProportions(choices.keepProportions);
    preview.SetCentred(choices.centred);
    preview.SetNegative(choices.negative);
    preview.SetHalftone(choices.halftone);
}

MainWindowShown MainWindowModel::Shown() const
{
    MainWindowShown shown;
    shown.width = preview.DisplayWidth();
    shown.height = preview.DisplayHeight();
    shown.sizeText = std::to_string(shown.width) + ":" + std::to_string(shown.height);
    shown.threshold = preview.Threshold();
    shown.thresholdText = std::to_string(shown.threshold);
    shown.turnText = TurnAngleText(preview.QuarterTurns());
    shown.halftoneEntry = HalftoneEntry(choices.halftone);
    shown.choices = choices;
    shown.modelLocked = locked.model;
    shown.placementLocked = locked.placement;
    shown.halftoneLocked = locked.halftone;
    return shown;
}

DecodeOutcome MainWindowModel::LoadPicture(const std::string& path)
{
    const DecodeOutcome outcome = ChangePicture(preview, picturePath, path, decode);
    // Replaced only on success, so after a refused file a write still carries the name of the
    // picture taken before it.
    if (outcome.result == PICTURE_DECODED) pictureName = Utf8FileName(path);
    return outcome;
}

DecodeOutcome MainWindowModel::OpenPicture(const std::string& path)
{
    return LoadPicture(path);
}

DecodeOutcome MainWindowModel::ChoosePicture(const std::string& path)
{
    // Saved before decoding, so the folder is remembered even when the picture is then refused.
    SavePictureFolder(settings, PictureFolderOf(path));
    return LoadPicture(path);
}

std::string MainWindowModel::PictureFolder() const
{
    return LoadPictureFolder(settings);
}

void MainWindowModel::SetLogoWidth(int width)
{
    preview.SetLogoWidth(width);
}

void MainWindowModel::SetLogoHeight(int height)
{
    preview.SetLogoHeight(height);
}

void MainWindowModel::SetThreshold(int threshold)
{
    preview.SetThreshold(threshold);
}

void MainWindowModel::SetKeepProportions(bool keep)
{
    preview.SetKeepProportions(keep);
    choices.keepProportions = keep;
    RememberChoices();
}

void MainWindowModel::SetCentred(bool centred)
{
    preview.SetCentred(centred);
    choices.centred = centred;
    RememberChoices();
}

void MainWindowModel::SetNegative(bool negative)
{
    preview.SetNegative(negative);
    choices.negative = negative;
    RememberChoices();
}

void MainWindowModel::SetHalftoneEntry(int index)
{
    // The range check must come before the cast below: an index of -1 would become a huge unsigned
    // value and read outside the table.
    if (locked.halftone || index < 0 || index >= static_cast<int>(kHalftoneNames.size())) return;
    choices.halftone = kHalftoneNames[static_cast<std::size_t>(index)].method;
    preview.SetHalftone(choices.halftone);
    RememberChoices();
}

void MainWindowModel::SetPlacement(LogoPlacement placement)
{
    if (locked.placement) return;
    choices.placement = placement;
    RememberChoices();
}

void MainWindowModel::SetModel(EcrModel model)
{
    if (locked.model) return;
    choices.model = model;
    RememberChoices();
}

void MainWindowModel::SetAutoThreshold()
{
    preview.SetAutoThreshold();
}

void MainWindowModel::TurnClockwise()
{
    preview.TurnClockwise();
}

WritePress MainWindowModel::PressWrite() const
{
    OfferedWrite offered = OfferWrite(preview, choices.model, choices.placement);
    // The offer is dereferenced only past this return, which relies on OfferWrite giving an offer
    // whenever it gives no refusal.
    if (offered.refusal) return {std::move(offered.refusal), {}, {}};
    offered.offer->picture = pictureName;
    return {{}, ZReportQuestion(), std::move(offered.offer)};
}

std::optional<ScreenPoint> MainWindowModel::StartPosition(WindowSize size, const std::vector<ScreenArea>& screens) const
{
    return PositionOnScreens(rememberedPosition, size, screens);
}

void MainWindowModel::RememberPosition(ScreenPoint position)
{
    SaveWindowPosition(settings, position);
}

void MainWindowModel::ChooseLanguage(Language language)
{
    // The qualifier is needed: inside the class the plain name finds this one-argument member and
    // hides the namespace's function.
    velior::ChooseLanguage(settings, language);
}

void MainWindowModel::RememberChoices()
{
    SaveLogoChoices(settings, choices);
}

}  // namespace velior
