// The checks of the remembered choices, as tables of stored values against what a window is given:
// good values, missing ones, values out of range and of the wrong type; a save read back; and the
// main window's position against the screens.

#include "settings/remembered_choices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "picture/halftone_names.h"
#include "support/memory_store.h"
#include "support/temp_folder.h"

namespace velior {
namespace {

using test::MemoryStore;
using Values = test::StoredValues;

// The number has to be one that OfValue accepts, since its result is dereferenced without a check.
LineSettings Line(const char* port, std::uint32_t speed, int number)
{
    return {port, speed, *EcrNumber::OfValue(number)};
}

TEST(RememberedLine, EachValueIsCheckedOnItsOwn)
{
    // COM1 is not present, so the rows can tell the two port fallbacks apart. A well-formed port
    // that is gone becomes COM2, the first one present; a malformed one becomes COM1, as if
    // nothing were stored.
    const std::vector<std::string> present{"COM2", "COM3"};
    struct Case {
        const char* name;
        Values stored;
        std::vector<std::string> ports;
        LineSettings shown;
    };
    // "/dev/ttyS0" and "COM100" are refused even though their rows list them as present, so the
    // form of the name is checked apart from the list. Number 0 is a real value and must not be
    // taken for a missing one. The last row shows that a bad speed does not take the good number
    // down with it.
    const std::vector<Case> cases = {
        {"nothing stored: the first run's choice", {}, present, Line("COM1", 4800, 1)},
        {"good values", {{"Port", "COM3"}, {"Speed", 19200}, {"EcrNumber", 5}}, present, Line("COM3", 19200, 5)},
        {"port gone: the first port present", {{"Port", "COM7"}, {"Speed", 9600}}, present, Line("COM2", 9600, 1)},
        {"port gone, none present", {{"Port", "COM7"}}, {}, Line("COM1", 4800, 1)},
        {"not a port of the list", {{"Port", "/dev/ttyS0"}}, {"/dev/ttyS0"}, Line("COM1", 4800, 1)},
        {"port out of range", {{"Port", "COM100"}}, {"COM100"}, Line("COM1", 4800, 1)},
        {"port in the wrong case", {{"Port", "com3"}}, present, Line("COM1", 4800, 1)},
        {"port of the wrong type", {{"Port", 3}}, present, Line("COM1", 4800, 1)},
        {"speed the register does not take", {{"Speed", 4801}}, present, Line("COM1", 4800, 1)},
        {"speed negative", {{"Speed", -4800}}, present, Line("COM1", 4800, 1)},
        {"speed of the wrong type", {{"Speed", "19200"}}, present, Line("COM1", 4800, 1)},
        {"number 00", {{"EcrNumber", 0}}, present, Line("COM1", 4800, 0)},
        {"number 99", {{"EcrNumber", 99}}, present, Line("COM1", 4800, 99)},
        {"number over 99", {{"EcrNumber", 100}}, present, Line("COM1", 4800, 1)},
        {"number negative", {{"EcrNumber", -1}}, present, Line("COM1", 4800, 1)},
        {"bad speed, good number", {{"Speed", 1}, {"EcrNumber", 42}}, present, Line("COM1", 4800, 42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a store of its own, so no value carries over to the next.
        MemoryStore store(c.stored);
        EXPECT_EQ(LoadLine(store, c.ports), c.shown);
    }
}

TEST(RememberedWindow, EachValueIsCheckedOnItsOwn)
{
    // The Cyrillic names make the folder checks work with paths outside ASCII, which go wrong if
    // UTF-8 text is read in another encoding.
    const test::TempFolder folder("настройки");
    // Makes a path that exists but is not a folder. The temporary stream closes at the end of the
    // statement, so the file is complete before any row looks at it.
    std::ofstream(folder.PathOf("рисунок.png")) << "not a folder";
    const std::string existing = folder.Utf8("");
    // A default-constructed LogoChoices is what a window gets when nothing usable is stored, so
    // the rows with bad values expect it unchanged.
    const LogoChoices first;
    struct Case {
        const char* name;
        Values stored;
        LogoChoices logo;
        std::string pictureFolder;
        std::optional<ScreenPoint> position;
    };
    LogoChoices all{EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING, true, true, true, Halftone::ATKINSON};
    LogoChoices modelB = first;
    modelB.model = EcrModel::QS480B;
    LogoChoices ordered = first;
    ordered.halftone = Halftone::ORDERED;
    // The position counts as one value: both coordinates must be good or neither is used, so x =
    // 10 without a y gives no position. Negative coordinates are good, as a screen may lie to the
    // left of the main one, and kMaxCoordinate + 1 is the first value past the limit. The long
    // folder exceeds kMaxStoredText by the length of the existing path.
    const std::vector<Case> cases = {
        {"nothing stored", {}, first, "", std::nullopt},
        {"good values",
         {{"Model", "B"},
          {"Placement", 3},
          {"KeepProportions", 1},
          {"Centred", 1},
          {"Negative", 1},
          {"Halftone", "atkinson"},
          {"PictureFolder", existing},
          {"WindowX", -1200},
          {"WindowY", 40}},
         all,
         existing,
         ScreenPoint{-1200, 40}},
        {"model in small letters", {{"Model", "b"}}, modelB, "", std::nullopt},
        {"unknown model", {{"Model", "C"}}, first, "", std::nullopt},
        {"model of the wrong type", {{"Model", 2}}, first, "", std::nullopt},
        {"placement 0 is no choice", {{"Placement", 0}}, first, "", std::nullopt},
        {"placement out of range", {{"Placement", 4}}, first, "", std::nullopt},
        {"check box neither 0 nor 1",
         {{"KeepProportions", 2}, {"Centred", -1}, {"Negative", "1"}},
         first,
         "",
         std::nullopt},
        {"halftone by its label, not its name", {{"Halftone", "Аткинсон"}}, first, "", std::nullopt},
        {"halftone ordered", {{"Halftone", "ordered"}}, ordered, "", std::nullopt},
        {"folder gone", {{"PictureFolder", folder.Utf8("нет такой")}}, first, "", std::nullopt},
        {"folder that is a file", {{"PictureFolder", folder.Utf8("рисунок.png")}}, first, "", std::nullopt},
        {"folder empty", {{"PictureFolder", ""}}, first, "", std::nullopt},
        {"folder too long", {{"PictureFolder", existing + std::string(kMaxStoredText, 'a')}}, first, "", std::nullopt},
        {"position without its y", {{"WindowX", 10}}, first, "", std::nullopt},
        {"position beyond any screen", {{"WindowX", 10}, {"WindowY", kMaxCoordinate + 1}}, first, "", std::nullopt},
        {"position of the wrong type", {{"WindowX", "10"}, {"WindowY", 10}}, first, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store(c.stored);
        const RememberedChoices remembered = RememberedChoices::Load(store);
        EXPECT_EQ(remembered.logo, c.logo);
        EXPECT_EQ(remembered.pictureFolder, c.pictureFolder);
        EXPECT_EQ(remembered.windowPosition, c.position);
    }
}

// What is saved is what comes back: the keys and forms of saving and loading agree.
TEST(RememberedChoicesSaved, ComeBackAsSaved)
{
    const test::TempFolder folder("папка рисунков");
    // The middle check box is off between two that are on, so mixing up the keys of two neighbours
    // would show when the choices are read back.
    const LogoChoices logo{EcrModel::QS480B, LogoPlacement::AFTER_HEADER, true, false, true, Halftone::FLOYD_STEINBERG};
    MemoryStore store;
    // Register number 0 is saved to prove that it comes back as 0 and not as the default 1.
    SaveLine(store, Line("COM12", 115200, 0));
    SaveLogoChoices(store, logo);
    SavePictureFolder(store, folder.Utf8(""));
    SaveWindowPosition(store, {-5, 7});

    // COM12 has to be in this list. Without it the load would fall back to COM1, the first port
    // present, and hide what was stored.
    EXPECT_EQ(LoadLine(store, {"COM1", "COM12"}), Line("COM12", 115200, 0));
    const RememberedChoices remembered = RememberedChoices::Load(store);
    EXPECT_EQ(remembered.logo, logo);
    EXPECT_EQ(remembered.pictureFolder, folder.Utf8(""));
    EXPECT_EQ(remembered.windowPosition, (ScreenPoint{-5, 7}));

    // Every halftone method survives the trip, not only one.
    for (const HalftoneName& name : kHalftoneNames) {
        // The same store is used throughout, so each save also has to replace the method saved
        // before it.
        SCOPED_TRACE(name.option);
        LogoChoices each;
        each.halftone = name.method;
        SaveLogoChoices(store, each);
        EXPECT_EQ(RememberedChoices::Load(store).logo.halftone, name.method);
    }
}

TEST(RememberedChoicesSaved, ADevicePathLeavesTheRememberedPortAlone)
{
    MemoryStore store;
    SaveLine(store, Line("COM4", 4800, 1));
    // The device path is not written as the port, but the speed and the number of the same line
    // are. The store therefore ends with COM4 from the first save and 9600 and 2 from this one.
    SaveLine(store, Line("/dev/pts/3", 9600, 2));
    EXPECT_EQ(LoadLine(store, {"COM4"}), Line("COM4", 9600, 2));
}

TEST(WindowPosition, RestoredOnlyWhereItsTitleBarStartsOnAScreen)
{
    // Each area is left, top, right, bottom, with the right edge just past the last pixel. The
    // second screen starts where the first one ends and is 16 pixels shorter, so a point at y =
    // 1030 can be on the first screen but not on the second.
    const std::vector<ScreenArea> screens{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    struct Case {
        const char* name;
        std::optional<ScreenPoint> position;
        bool restored;
    };
    // The grip must fit on one screen as a whole. At x = 3200 - kTitleGripWidth it ends exactly at
    // the edge and passes, one pixel further it fails, and halfway across x = 1920 it fails
    // although both halves are on some screen.
    const std::vector<Case> cases = {
        {"none remembered", std::nullopt, false},
        {"on the first screen", ScreenPoint{100, 100}, true},
        {"at the first screen's corner", ScreenPoint{0, 0}, true},
        {"on the second screen", ScreenPoint{2000, 500}, true},
        {"grip at the right edge", ScreenPoint{3200 - kTitleGripWidth, 0}, true},
        {"grip a pixel past the right edge", ScreenPoint{3200 - kTitleGripWidth + 1, 0}, false},
        {"grip across the two screens", ScreenPoint{1920 - kTitleGripWidth / 2, 10}, false},
        {"below the second screen, beside the first", ScreenPoint{2000, 1030}, false},
        {"above the screens", ScreenPoint{100, -1}, false},
        {"left of the screens", ScreenPoint{-100, 100}, false},
        {"a screen that was unplugged", ScreenPoint{-1800, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A window no larger than the grip: where restored, it stands where it was.
        const std::optional<ScreenPoint> placed =
            PositionOnScreens(c.position, {kTitleGripWidth, kTitleGripHeight}, screens);
        EXPECT_EQ(placed, c.restored ? c.position : std::nullopt);
    }
    // With no screens there is nothing to check the position against, so even an ordinary one is
    // dropped.
    EXPECT_EQ(PositionOnScreens(ScreenPoint{100, 100}, {10, 10}, {}), std::nullopt) << "no screen known";
}

// A 600 x 700 window whose title bar starts on a screen is moved just as far as keeps it whole on
// that screen, never onto the other one; one larger than its screen keeps its corner on it.
TEST(WindowPosition, KeptWholeOnTheScreenOfItsTitleBar)
{
    const std::vector<ScreenArea> screens{{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};
    struct Case {
        const char* name;
        ScreenPoint remembered;
        WindowSize size;
        ScreenPoint placed;
    };
    // The shift is the overhang past the far edge: 358 + 700 = 1058 is 18 over 1040, so y becomes
    // 340, and 1800 + 600 = 2400 is 480 over 1920, so x becomes 1320. A size larger than the
    // screen goes to the near edge instead: 1400 is wider than the second screen's 1280, so x
    // becomes 1920. The row at x = 3100 needs a grip of at most 100 pixels, or the window would
    // not be restored at all.
    const std::vector<Case> cases = {
        {"whole already", {100, 100}, {600, 700}, {100, 100}},
        {"18 pixels below the first screen", {100, 358}, {600, 700}, {100, 340}},
        {"past the second screen's right edge", {3000, 100}, {600, 700}, {2600, 100}},
        {"past the first screen's right edge, not onto the second", {1800, 50}, {600, 700}, {1320, 50}},
        {"past both far edges", {3100, 1000}, {600, 700}, {2600, 324}},
        {"taller than its screen", {2000, 500}, {600, 1100}, {2000, 0}},
        {"wider than its screen", {2500, 10}, {1400, 700}, {1920, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result never equals a point, so a window that is not restored fails its row
        // too.
        EXPECT_EQ(PositionOnScreens(c.remembered, c.size, screens), c.placed);
    }
}

TEST(ChoicePositions, FindTheListsEntriesOfALine)
{
    // PositionsOf and ChosenLine have to undo each other for a line whose values are all in the
    // lists.
    const ChoicePositions at = PositionsOf(Line("COM3", 19200, 5));
    EXPECT_EQ(ChosenLine(at.port, at.speed, at.number), Line("COM3", 19200, 5));
    // The port and the speed are not in the lists, so each falls back to its own default, COM1 and
    // 4800, while the number 7 is kept.
    const ChoicePositions unknown = PositionsOf(Line("/dev/pts/1", 1234, 7));
    EXPECT_EQ(ChosenLine(unknown.port, unknown.speed, unknown.number), Line("COM1", 4800, 7));
}

}  // namespace
}  // namespace velior
