// The main window's model, as both windows draw it: the start state and the restored choices, each
// control's action and what the window then shows and remembers, a refused picture, the turn's
// angle, the picture folder, what "Записать в ЭККА" leads to, the window's position, and the
// window program's command line.

#include "window/main_window_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "picture/halftone_names.h"
#include "res/program.h"
#include "res/strings.h"
#include "settings/layered_settings.h"
#include "support/memory_store.h"
#include "window/dialog_captions.h"
#include "window/main_window_command_line.h"
#include "window/window_language.h"

namespace velior {
namespace {

using test::MemoryStore;
using Values = test::StoredValues;

// Grey levels across, dark at the left: every threshold and halftone gives other dots.
Raster Ramp(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto grey = static_cast<Argb>(x * 255 / width);
            pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    return Raster::FromPixels(std::move(pixels), width, height);
}

// Two dark greys, 30 and 90: the level that divides them lies well below the default 127.
Raster TwoGreys(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height, 0xFF1E1E1Eu);
    for (std::size_t i = 0; i < pixels.size(); i += 2) pixels[i] = 0xFF5A5A5Au;
    return Raster::FromPixels(std::move(pixels), width, height);
}

// Picture files by name; any other name is missing, "large.png" too large and "broken.png" broken
// inside its data. The files are the caller's, who may remove one meanwhile.
using Shelf = std::map<std::string, Raster>;
PictureDecode Files(const Shelf& files)
{
    return [&files](const std::string& path, const std::function<void()>& beforePixels) {
        if (path.ends_with("large.png")) return DecodedPicture{PICTURE_TOO_LARGE, {}, {40000, 40000, 0}};
        if (path.ends_with("broken.png")) {
            if (beforePixels) beforePixels();
            return DecodedPicture{PICTURE_DAMAGED};
        }
        const auto found = files.find(path);
        if (found == files.end()) return DecodedPicture{PICTURE_MISSING};
        if (beforePixels) beforePixels();
        return DecodedPicture{PICTURE_DECODED, found->second};
    };
}

Shelf& TheShelf()
{
    static Shelf shelf;
    shelf = {{"/pictures/wide.png", Ramp(400, 100)},
             {"/pictures/photo.png", Ramp(300, 200)},
             {"/pictures/greys.png", TwoGreys(300, 200)}};
    return shelf;
}

PictureDecode SomeFiles()
{
    return Files(TheShelf());
}

MainWindowShown Shown(int width, int height, int threshold, const char* turn, LogoChoices choices = {})
{
    return {width,
            height,
            std::to_string(width) + ":" + std::to_string(height),
            threshold,
            std::to_string(threshold),
            turn,
            HalftoneEntry(choices.halftone),
            choices};
}

TEST(MainWindowModel, StartsAtTheWholeAreaWithTheLastRunsChoicesAndWritesNothing)
{
    LogoChoices remembered{EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING, true, true, true, Halftone::ATKINSON};
    struct Case {
        const char* name;
        Values stored;
        LogoChoices choices;
    };
    const Case cases[] = {
        {"first run", {}, {}},
        {"all remembered",
         {{"Model", std::string("B")},
          {"Placement", 3},
          {"KeepProportions", 1},
          {"Centred", 1},
          {"Negative", 1},
          {"Halftone", std::string("atkinson")}},
         remembered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store(c.stored);
        const MainWindowModel model(store, SomeFiles());
        EXPECT_EQ(model.Shown(), Shown(192, 200, 127, "0°", c.choices));
        EXPECT_EQ(model.Shown().halftoneEntry, c.choices.halftone == Halftone::ATKINSON ? 2u : 0u);
        // The preview has them already, before any picture.
        EXPECT_FALSE(model.Preview().HasPicture());
        EXPECT_EQ(model.Preview().KeepsProportions(), c.choices.keepProportions);
        EXPECT_EQ(model.Preview().Centred(), c.choices.centred);
        EXPECT_EQ(model.Preview().Negative(), c.choices.negative);
        EXPECT_EQ(model.Preview().HalftoneMethod(), c.choices.halftone);
        EXPECT_EQ(store.values, c.stored);
    }
}

// The model, the placement and the halftone method where an administrator enforces them: shown,
// locked, and left as they are by the window's setters; the user's own values are kept.
TEST(MainWindowModel, EnforcedChoicesAreShownLockedAndNeverStoredOver)
{
    MemoryStore policy({{"Model", "B"}, {"Halftone", "fs"}});
    MemoryStore user({{"Model", "A"}, {"Placement", 2}});
    MemoryStore machine({{"Placement", 3}});
    LayeredSettings layered(policy, user, machine);
    MainWindowModel model(layered, SomeFiles());
    MainWindowShown shown = model.Shown();
    EXPECT_TRUE(shown.modelLocked);
    EXPECT_TRUE(shown.halftoneLocked);
    EXPECT_FALSE(shown.placementLocked);
    EXPECT_EQ(shown.choices.model, EcrModel::QS480B);
    EXPECT_EQ(shown.choices.halftone, Halftone::FLOYD_STEINBERG);
    EXPECT_EQ(shown.choices.placement, LogoPlacement::AFTER_HEADER);

    model.SetModel(EcrModel::QS480A);
    model.SetHalftoneEntry(0);
    model.SetPlacement(LogoPlacement::AFTER_ADVERTISING);
    shown = model.Shown();
    EXPECT_EQ(shown.choices.model, EcrModel::QS480B);
    EXPECT_EQ(shown.choices.halftone, Halftone::FLOYD_STEINBERG);
    EXPECT_EQ(shown.choices.placement, LogoPlacement::AFTER_ADVERTISING);
    EXPECT_EQ(user.values.at("Model"), test::Stored("A"));
    EXPECT_FALSE(user.values.contains("Halftone"));
    EXPECT_EQ(user.values.at("Placement"), test::Stored(3));
}

// Each control in turn, on top of the ones before, on a 400 x 100 picture: what the window then
// shows, what the preview has, and what a new window would restore.
TEST(MainWindowModel, EachControlChangesWhatIsShownAndRemembersItsChoice)
{
    MemoryStore store;
    MainWindowModel model(store, SomeFiles());
    ASSERT_EQ(model.OpenPicture("/pictures/wide.png").result, PICTURE_DECODED);
    LogoChoices choices;
    struct Step {
        const char* name;
        std::function<void()> act;
        MainWindowShown shown;
    };
    const auto with = [&](auto change) {
        change(choices);
        return choices;
    };
    const std::vector<Step> steps{
        {"width moved", [&] { model.SetLogoWidth(100); }, Shown(100, 200, 127, "0°")},
        {"height moved", [&] { model.SetLogoHeight(50); }, Shown(100, 50, 127, "0°")},
        {"threshold moved", [&] { model.SetThreshold(60); }, Shown(100, 50, 60, "0°")},
        {"proportions kept: the height follows the width", [&] { model.SetKeepProportions(true); },
         Shown(100, 25, 60, "0°", with([](LogoChoices& c) { c.keepProportions = true; }))},
        {"kept: the width follows the height", [&] { model.SetLogoHeight(10); }, Shown(40, 10, 60, "0°", choices)},
        {"kept: a height beyond the proportion's reach stops at the width's end", [&] { model.SetLogoHeight(200); },
         Shown(192, 48, 60, "0°", choices)},
        {"kept: a turn swaps the sides", [&] { model.TurnClockwise(); }, Shown(48, 192, 60, "90°", choices)},
        {"centred", [&] { model.SetCentred(true); },
         Shown(48, 192, 60, "90°", with([](LogoChoices& c) { c.centred = true; }))},
        {"negative", [&] { model.SetNegative(true); },
         Shown(48, 192, 60, "90°", with([](LogoChoices& c) { c.negative = true; }))},
        {"halftone entry 3", [&] { model.SetHalftoneEntry(3); },
         Shown(48, 192, 60, "90°", with([](LogoChoices& c) { c.halftone = Halftone::ORDERED; }))},
        {"no entry chosen: nothing changes", [&] { model.SetHalftoneEntry(-1); }, Shown(48, 192, 60, "90°", choices)},
        {"past the list: nothing changes", [&] { model.SetHalftoneEntry(4); }, Shown(48, 192, 60, "90°", choices)},
        {"placement", [&] { model.SetPlacement(LogoPlacement::AFTER_HEADER); },
         Shown(48, 192, 60, "90°", with([](LogoChoices& c) { c.placement = LogoPlacement::AFTER_HEADER; }))},
        {"model", [&] { model.SetModel(EcrModel::QS480B); },
         Shown(48, 192, 60, "90°", with([](LogoChoices& c) { c.model = EcrModel::QS480B; }))},
        {"proportions no longer kept: the sides independent",
         [&] {
             model.SetKeepProportions(false);
             model.SetLogoHeight(150);
         },
         Shown(48, 150, 60, "90°", with([](LogoChoices& c) { c.keepProportions = false; }))},
        {"turned round", [&] { model.TurnClockwise(), model.TurnClockwise(), model.TurnClockwise(); },
         Shown(48, 150, 60, "0°", choices)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(model.Shown(), step.shown);
        const LogoPreview& preview = model.Preview();
        EXPECT_EQ(preview.DisplayWidth(), step.shown.width);
        EXPECT_EQ(preview.DisplayHeight(), step.shown.height);
        EXPECT_EQ(preview.Threshold(), step.shown.threshold);
        EXPECT_EQ(preview.KeepsProportions(), step.shown.choices.keepProportions);
        EXPECT_EQ(preview.Centred(), step.shown.choices.centred);
        EXPECT_EQ(preview.Negative(), step.shown.choices.negative);
        EXPECT_EQ(preview.HalftoneMethod(), step.shown.choices.halftone);
        EXPECT_EQ(RememberedChoices::Load(store).logo, step.shown.choices);
    }
}

// "Авто" sets the threshold by the picture, and the value beside the slider follows it; without a
// picture it stays.
TEST(MainWindowModel, AutoThresholdShowsTheLevelItSet)
{
    MemoryStore store;
    MainWindowModel model(store, SomeFiles());
    model.SetAutoThreshold();
    EXPECT_EQ(model.Shown().threshold, 127);
    model.OpenPicture("/pictures/greys.png");
    model.SetAutoThreshold();
    LogoPreview expected;
    expected.LoadPicture(TwoGreys(300, 200));
    const int level = expected.SetAutoThreshold();
    ASSERT_NE(level, 127);
    EXPECT_EQ(model.Shown().threshold, level);
    EXPECT_EQ(model.Shown().thresholdText, std::to_string(level));
    EXPECT_EQ(model.Preview().Area(), expected.Area());
}

// A picture that cannot be used leaves the loaded one as it was: its dots, the size, the threshold,
// the turn and its angle, and the write it offers, made from the old picture. Only a picture broken
// inside, when the old one's file is gone meanwhile, leaves none: the write is refused. A new one
// starts unturned.
TEST(MainWindowModel, ARefusedPictureLeavesTheLoadedOneAndANewOneStartsUnturned)
{
    for (const char* refused : {"/pictures/missing.png", "/pictures/large.png", "/pictures/broken.png"}) {
        SCOPED_TRACE(refused);
        MemoryStore store;
        MainWindowModel model(store, SomeFiles());
        model.ChoosePicture("/pictures/photo.png");
        model.SetLogoWidth(150);
        model.SetLogoHeight(120);
        model.SetThreshold(90);
        model.TurnClockwise();
        const MainWindowShown shown = model.Shown();
        const LogoArea area = model.Preview().Area();
        ASSERT_EQ(shown.turnText, "90°");

        EXPECT_NE(model.ChoosePicture(refused).result, PICTURE_DECODED);
        EXPECT_EQ(model.Shown(), shown);
        EXPECT_EQ(model.Preview().Area(), area);
        const WritePress press = model.PressWrite();
        ASSERT_TRUE(press.offer);
        EXPECT_EQ(press.offer->picture, "photo.png");

        ASSERT_EQ(model.ChoosePicture("/pictures/wide.png").result, PICTURE_DECODED);
        EXPECT_EQ(model.Shown().turnText, "0°");
        EXPECT_EQ(model.Preview().QuarterTurns(), 0);
        EXPECT_EQ(model.PressWrite().offer->picture, "wide.png");
    }
}

// The open-file dialog starts in the folder of the last picture chosen or dropped, the folder kept
// with its separator; the command line's picture leaves it as it was.
TEST(MainWindowModel, AChosenPicturesFolderIsWhereTheDialogStartsNext)
{
    struct Case {
        const char* path;
        const char* folder;
    };
    std::vector<Case> cases{
        {"/home/user/logos/shop.png", "/home/user/logos/"},
        {"/home/user/logos/", "/home/user/logos/"},
        {"/shop.png", "/"},
        {"shop.png", ""},
#ifdef _WIN32
        {"C:\\logos\\shop.png", "C:\\logos\\"},
        {"C:\\shop.png", "C:\\"},
        {"C:/logos/shop.png", "C:/logos/"},
#else
        {"/home/user/a\\b.png", "/home/user/"},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(PictureFolderOf(c.path), c.folder) << c.path;

    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string chosen = (folder / "chosen.png").string();
    MemoryStore store;
    MainWindowModel model(store, SomeFiles());
    EXPECT_EQ(model.PictureFolder(), "");
    model.OpenPicture(chosen);
    EXPECT_EQ(model.PictureFolder(), "");
    model.ChoosePicture(chosen);  // missing, and still its folder is remembered
    EXPECT_EQ(model.PictureFolder(), PictureFolderOf(chosen));
    EXPECT_FALSE(model.PictureFolder().empty());
}

// "Записать в ЭККА": without a picture the warning alone; with one the Z-report question, then the
// write of what the preview shows, for the model and placement chosen, naming the picture.
TEST(MainWindowModel, PressingWriteLeadsToARefusalOrTheQuestionAndTheOffer)
{
    MemoryStore store;
    MainWindowModel model(store, SomeFiles());
    const WritePress refused = model.PressWrite();
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->severity, Severity::WARNING);
    EXPECT_EQ(refused.refusal->text, strings::kNoPicture);
    EXPECT_TRUE(refused.question.empty());
    EXPECT_FALSE(refused.offer);

    struct Case {
        EcrModel ecr;
        LogoPlacement placement;
        WakeUp wakeUp;
    };
    for (const Case& c : {Case{EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS, WakeUp::EVERY_COMMAND},
                          Case{EcrModel::QS480B, LogoPlacement::AFTER_ADVERTISING, WakeUp::ONCE_PER_RUN}}) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        model.OpenPicture("/pictures/photo.png");
        model.SetLogoHeight(3);
        model.SetModel(c.ecr);
        model.SetPlacement(c.placement);
        const WritePress press = model.PressWrite();
        EXPECT_FALSE(press.refusal);
        EXPECT_EQ(press.question, ZReportQuestion());
        ASSERT_TRUE(press.offer);
        EXPECT_EQ(press.offer->commands, OfferWrite(model.Preview().Area(), c.ecr, c.placement).commands);
        EXPECT_EQ(press.offer->commands.size(), 4u);  // the header and three rows
        EXPECT_EQ(press.offer->wakeUp, c.wakeUp);
        EXPECT_EQ(press.offer->model, c.ecr);
        EXPECT_EQ(press.offer->placement, c.placement);
        EXPECT_EQ(press.offer->picture, "photo.png");
    }
}

// The position the window closed at is where it opens next, kept whole on its screen; one whose
// title bar would be off every screen gives the system's placement.
TEST(MainWindowModel, TheWindowOpensWhereItClosed)
{
    const std::vector<ScreenArea> screens{{0, 0, 1920, 1040}};
    MemoryStore store;
    EXPECT_EQ(MainWindowModel(store, SomeFiles()).StartPosition({600, 700}, screens), std::nullopt);
    struct Case {
        ScreenPoint closedAt;
        std::optional<ScreenPoint> opensAt;
    };
    for (const Case& c : {Case{{100, 50}, ScreenPoint{100, 50}}, Case{{1800, 600}, ScreenPoint{1320, 340}},
                          Case{{5000, 50}, std::nullopt}}) {
        MainWindowModel(store, SomeFiles()).RememberPosition(c.closedAt);
        EXPECT_EQ(MainWindowModel(store, SomeFiles()).StartPosition({600, 700}, screens), c.opensAt) << c.closedAt.x;
    }
}

// Every test of the language leaves the program's texts Russian, as the others expect them.
class WindowLanguageTest : public ::testing::Test {
protected:
    void TearDown() override { SetLanguage(Language::RUSSIAN); }
};

// The first run speaks the system's language; once chosen, a language outlives the run, whatever
// the system's; a value that is not a language code of ours counts as none.
TEST_F(WindowLanguageTest, TheStartFollowsTheLastChoiceElseTheSystem)
{
    struct Case {
        const char* name;
        Values stored;
        Language system;
        Language start;
    };
    const Case cases[] = {
        {"first run, Russian system", {}, Language::RUSSIAN, Language::RUSSIAN},
        {"first run, Ukrainian system", {}, Language::UKRAINIAN, Language::UKRAINIAN},
        {"first run, English system", {}, Language::ENGLISH, Language::ENGLISH},
        {"Ukrainian chosen", {{"Language", "uk"}}, Language::ENGLISH, Language::UKRAINIAN},
        {"English chosen", {{"Language", "en"}}, Language::RUSSIAN, Language::ENGLISH},
        {"Russian chosen", {{"Language", "ru"}}, Language::UKRAINIAN, Language::RUSSIAN},
        {"a language not spoken", {{"Language", "de"}}, Language::ENGLISH, Language::ENGLISH},
        {"a locale name", {{"Language", "uk_UA"}}, Language::RUSSIAN, Language::RUSSIAN},
        {"empty", {{"Language", ""}}, Language::UKRAINIAN, Language::UKRAINIAN},
        {"a number", {{"Language", 2}}, Language::UKRAINIAN, Language::UKRAINIAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store(c.stored);
        EXPECT_EQ(StartLanguage(store, c.system), c.start);
    }
}

// A choice in the menu changes every text shown after it at once (the captions of the dialogs, the
// menu's entries, the lists' entries), is remembered, and is the language of the next run.
TEST_F(WindowLanguageTest, AChoiceChangesEveryTextAtOnceAndIsRemembered)
{
    MemoryStore store;
    MainWindowModel model(store, SomeFiles());
    struct Case {
        Language language;
        const char* code;
        const char* turnCaption;  // "Повернуть"
        const char* saveEntry;
        const char* firstHalftone;
        std::string aboutLine;
    };
    const std::string version = VELIOR_SHORT_VERSION;
    const Case cases[] = {
        {Language::ENGLISH, "en", "Rotate", "Save logo...", "No halftone", "Velior, version " + version},
        {Language::UKRAINIAN, "uk", "Повернути", "Зберегти логотип...", "Без напівтонів", "Velior, версія " + version},
        {Language::RUSSIAN, "ru", "Повернуть", "Сохранить логотип...", "Без полутонов", "Velior, Version " + version},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        model.ChooseLanguage(c.language);
        EXPECT_EQ(CurrentLanguage(), c.language);
        EXPECT_EQ(ShownCaption("Повернуть"), c.turnCaption);
        EXPECT_EQ(ShownCaption("%1, Version %2"), c.aboutLine);
        EXPECT_EQ(ShownCaption(""), "");
        EXPECT_STREQ(Tr(strings::kSaveLogoEntry), c.saveEntry);
        EXPECT_STREQ(Tr(kHalftoneNames.front().label.data()), c.firstHalftone);
        EXPECT_EQ(store.values.at("Language"), test::Stored(std::string(c.code)));

        // The next run, on a system of another language.
        SetLanguage(c.language == Language::ENGLISH ? Language::RUSSIAN : Language::ENGLISH);
        EXPECT_EQ(StartLanguage(store, Language::RUSSIAN), c.language);
    }
    // The other choices stay as they were.
    EXPECT_EQ(RememberedChoices::Load(store).logo, LogoChoices{});
}

// The file dialogs' type lists in each language: the first entry with the patterns of this system's
// decoders, a label the same in every language as it is.
TEST_F(WindowLanguageTest, TheFileTypesAreNamedInTheLanguage)
{
    const std::vector<PictureFilter> filters = PictureFiltersFor({"PNG", "bmp"});
    struct Case {
        Language language;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {Language::RUSSIAN,
         {"Все рисунки (*.bmp;*.png)", "Графичские файлы(*.bmp)", "Графичские файлы(*.gif)",
          "Графичские файлы(*.jpeg)", "Все файлы(*.*)"}},
        {Language::UKRAINIAN,
         {"Усі зображення (*.bmp;*.png)", "Графічні файли (*.bmp)", "Графічні файли (*.gif)", "Графічні файли (*.jpeg)",
          "Усі файли (*.*)"}},
        {Language::ENGLISH,
         {"All pictures (*.bmp;*.png)", "Picture files (*.bmp)", "Picture files (*.gif)", "Picture files (*.jpeg)",
          "All files (*.*)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LanguageCode(c.language));
        SetLanguage(c.language);
        std::vector<std::string> labels;
        for (const PictureFilter& filter : filters) labels.push_back(ShownFilterLabel(filter));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(ShownFilterLabel(kLogoSaveFilters[0]), "PNG (*.png)");
    }
}

TEST(WindowCommandLine, OnePictureHelpVersionOrARefusal)
{
    using Line = WindowCommandLine;
    struct Case {
        std::vector<std::string> arguments;
        WindowCommandLine line;
    };
    const Case cases[] = {
        {{}, {Line::RUN_WINDOW, "", ""}},
        {{"logo.png"}, {Line::RUN_WINDOW, "logo.png", ""}},
        {{"-"}, {Line::RUN_WINDOW, "-", ""}},
        {{"--", "--help"}, {Line::RUN_WINDOW, "--help", ""}},
        {{"--help"}, {Line::PRINT_HELP, "", ""}},
        {{"-h"}, {Line::PRINT_HELP, "", ""}},
        {{"logo.png", "--version"}, {Line::PRINT_VERSION, "", ""}},
        {{"--bogus", "--help"}, {Line::PRINT_HELP, "", ""}},
        {{"--bogus"}, {Line::USAGE_ERROR, "", "неизвестный параметр --bogus"}},
        {{"-x", "-y"}, {Line::USAGE_ERROR, "", "неизвестный параметр -x"}},
        {{"a.png", "b.png"}, {Line::USAGE_ERROR, "", "лишний аргумент «b.png»: окно открывает одно изображение"}},
        {{"a.png", "--", "b.png"}, {Line::USAGE_ERROR, "", "лишний аргумент «b.png»: окно открывает одно изображение"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        EXPECT_EQ(ParseWindowCommandLine(c.arguments), c.line);
    }
    EXPECT_TRUE(WindowHelpText().starts_with("Использование: velior [PICTURE]\n"));
}

}  // namespace
}  // namespace velior
