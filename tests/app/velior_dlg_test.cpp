// The main window's wiring: its controls in place, each control reaching the model
// (tests/window/main_window_model_test.cpp holds what the model does) and the model's state
// reaching the controls, the logo's tools against velior-cli's dots, saving the logo, the tab order
// and the arrow keys, the write command up to the write dialog, a whole write through the window
// to the simulated register, closing and Enter, a picture too large, a dropped file, the About box.

#include "app/velior_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/dialog_units.h"
#include "app/logo_view.h"
#include "app/qt_test_support.h"
#include "app/scripted_prompts.h"
#include "picture/halftone_names.h"
#include "picture/picture_filters.h"
#include "picture/hostile_pictures.h"
#include "picture/picture_logo.h"
#include "picture/picture_writers.h"
#include "platform/record_file.h"
#include "res/strings.h"
#include "settings/layered_settings.h"
#include "sim/simulated_register.h"
#include "support/memory_store.h"
#include "support/records_read_back.h"

namespace velior::test {
namespace {

using namespace std::chrono_literals;

// The last write the register received with its end sequence; empty before one has ended.
sim::ReceivedWrite ReceivedWrite(const sim::SimulatedRegister& simulated)
{
    const sim::SimulatorSnapshot snapshot = simulated.Snapshot();
    return snapshot.last ? *snapshot.last : sim::ReceivedWrite{};
}

// The same 192 x 200 dots, whatever display size each area was drawn at.
bool SameDots(const LogoArea& a, const LogoArea& b)
{
    for (int y = 0; y < kLogoAreaHeight; ++y) {
        if (!std::ranges::equal(a.Row(y), b.Row(y))) return false;
    }
    return true;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.prompts = &prompts;
        services.write.wakeUpFlag = &wakeUpFlag;
        window = std::make_unique<CVeliorDlg>(nullptr, services);
        window->show();
    }

    template <typename Widget>
    Widget* Child(const char* name) const
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QString SizeText() const { return Child<QLineEdit>("sizeBox")->text(); }
    const LogoPreview& Preview() const { return Child<CLogoView>("preview")->Preview(); }

    // A 300 x 200 picture of every grey, for the halftones.
    static QImage Photo()
    {
        QImage photo(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 255 / 300, y, (x + y) % 256));
        return photo;
    }

    std::string Native(const QString& name) const { return QFile::encodeName(pictures.filePath(name)).toStdString(); }

    // What velior-cli makes of a file in the pictures' folder.
    LogoArea LogoFromFile(const QString& name, const LogoSettings& settings) const
    {
        const PictureLogo logo = MakePictureLogo(Native(name), settings);
        EXPECT_EQ(logo.result, PICTURE_DECODED);
        return logo.area;
    }

    // Loads a picture file through "Выбрать рисунок".
    void ChoosePicture(const QImage& image, const QString& name)
    {
        const QString path = pictures.filePath(name);
        ASSERT_TRUE(image.save(path));
        prompts.fileToChoose = path;
        Child<QPushButton>("chooseButton")->click();
        ASSERT_TRUE(Preview().HasBlackAndWhite());
    }

    // The next widget the Tab key reaches after `widget`.
    static QWidget* NextTabStop(QWidget* widget)
    {
        for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain())
            if ((next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && next->isEnabled() && next->isVisible())
                return next;
        return nullptr;
    }

    // Loads a picture through "Выбрать рисунок": a black square on white, 40 x 40 pixels.
    void LoadPicture()
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 5; y < 30; ++y) {
            for (int x = 3; x < 35; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        }
        ChoosePicture(image, QStringLiteral("logo.bmp"));
    }

    // Runs `inside` on the modal dialog that the next action opens, then closes it unless
    // `inside` has; returns whether one was opened.
    template <typename Dialog>
    bool RunModal(const std::function<void()>& action, const std::function<void(Dialog&)>& inside)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                opened = true;
                inside(*dialog);
                if (dialog->isVisible()) dialog->reject();
            }
        });
        action();
        QTest::qWait(0);
        return opened;
    }

    ScriptedPrompts prompts;
    WakeUpFlag wakeUpFlag;
    WindowServices services;
    QTemporaryDir pictures;
    std::unique_ptr<CVeliorDlg> window;
};

// What an administrator enforces is shown and cannot be changed; the rest stays the user's.
TEST_F(MainWindowTest, EnforcedChoicesAreShownAndTheirControlsDisabled)
{
    test::MemoryStore policy({{"Model", "B"}, {"Placement", 3}});
    test::MemoryStore user;
    LayeredSettings layered(policy, user, NothingRemembered());
    WindowServices enforced = services;
    enforced.settings = &layered;
    CVeliorDlg administered(nullptr, enforced);
    administered.show();
    const auto child = [&](const char* name) { return administered.findChild<QWidget*>(QString::fromLatin1(name)); };
    for (const char* name : {"modelA", "modelB", "betweenReceipts", "afterHeader", "afterAdvertising"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(child(name), nullptr);
        EXPECT_FALSE(child(name)->isEnabled());
    }
    EXPECT_TRUE(static_cast<QRadioButton*>(child("modelB"))->isChecked());
    EXPECT_TRUE(static_cast<QRadioButton*>(child("afterAdvertising"))->isChecked());
    EXPECT_TRUE(child("halftoneList")->isEnabled());
    // The main window's own, as before.
    EXPECT_TRUE(Child<QWidget>("modelA")->isEnabled());
}

TEST_F(MainWindowTest, StartsAtFullSizeWithDefaultThresholdPlacementAndModel)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Velior"));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(SizeText(), QStringLiteral("192:200"));
    EXPECT_TRUE(Child<QLineEdit>("sizeBox")->isReadOnly());

    struct Slider {
        const char* name;
        int maximum;
        int value;
    };
    for (const Slider& s :
         {Slider{"widthSlider", 192, 192}, Slider{"heightSlider", 200, 200}, Slider{"thresholdSlider", 255, 127}}) {
        SCOPED_TRACE(s.name);
        auto* slider = Child<QSlider>(s.name);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), s.maximum);
        EXPECT_EQ(slider->value(), s.value);
    }
    EXPECT_TRUE(Child<QRadioButton>("betweenReceipts")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("modelA")->isChecked());
    EXPECT_FALSE(Preview().HasPicture());
    EXPECT_EQ(Preview().DisplayWidth(), 192);
    EXPECT_EQ(Preview().DisplayHeight(), 200);
    EXPECT_EQ(Preview().Threshold(), 127);
}

TEST_F(MainWindowTest, SizeSlidersDriveSizeBoxAndPreviewThresholdOnlyThePreview)
{
    struct Case {
        const char* name;
        const char* slider;
        Qt::Key key;
        const char* sizeText;
        int width, height, threshold;
    };
    const std::vector<Case> cases{
        {"width fully left", "widthSlider", Qt::Key_Home, "0:200", 0, 200, 127},
        {"height fully up", "heightSlider", Qt::Key_Home, "192:0", 192, 0, 127},
        {"height one up", "heightSlider", Qt::Key_Up, "192:199", 192, 199, 127},
        {"threshold to 0", "thresholdSlider", Qt::Key_Home, "192:200", 192, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        QTest::keyClick(Child<QSlider>(c.slider), c.key);
        EXPECT_EQ(SizeText(), QString::fromLatin1(c.sizeText));
        EXPECT_EQ(Preview().DisplayWidth(), c.width);
        EXPECT_EQ(Preview().DisplayHeight(), c.height);
        EXPECT_EQ(Preview().Threshold(), c.threshold);
        // The threshold's value beside its slider, as velior-cli's --threshold takes it.
        EXPECT_EQ(Child<QLabel>("thresholdValue")->text(), QString::number(c.threshold));
    }
}

// "Сохранять пропорции" right of the size box, "По центру" and "Негатив" in the tools' column, their
// captions whole, off at start, each the tab stop after its neighbour; the halftone list in the old
// "Полутона" check box's place, at "Без полутонов".
TEST_F(MainWindowTest, CheckBoxesAndHalftoneListStartOffInPlace)
{
    const DialogUnits units(window->font());
    struct Case {
        const char* name;
        const char* text;
        QRect place;
        const char* after;
        const char* before;
    };
    for (const Case& c :
         {Case{"keepProportionsBox", "Сохранять пропорции", units.Rect(154, 181, 72, 20), "sizeBox", "thresholdSlider"},
          Case{"centredBox", "По центру", units.Rect(232, 8, 58, 12), "heightSlider", "negativeBox"},
          Case{"negativeBox", "Негатив", units.Rect(232, 24, 58, 12), "centredBox", "turnButton"}}) {
        SCOPED_TRACE(c.name);
        auto* check = Child<QCheckBox>(c.name);
        // A caption too wide for its box takes two lines; either way it fits.
        EXPECT_EQ(check->text().replace(QLatin1Char('\n'), QLatin1Char(' ')), QString::fromUtf8(c.text));
        EXPECT_LE(check->sizeHint().width(), check->width());
        EXPECT_LE(check->sizeHint().height(), check->height());
        EXPECT_FALSE(check->isChecked());
        EXPECT_EQ(check->geometry(), c.place);
        EXPECT_EQ(NextTabStop(Child<QWidget>(c.after)), check);
        EXPECT_EQ(NextTabStop(check), Child<QWidget>(c.before));
    }
    auto* list = Child<QComboBox>("halftoneList");
    // Closed, as tall as a closed list is at the font.
    EXPECT_EQ(list->geometry(),
              QRect(units.Rect(149, 204, 81, 60).topLeft(), QSize(units.X(81), list->fontMetrics().height() + 8)));
    // The longest method's name is shown whole, beside the arrow.
    EXPECT_LE(list->sizeHint().width(), list->width());
    EXPECT_EQ(NextTabStop(Child<QWidget>("thresholdSlider")), list);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Без полутонов"));
    EXPECT_FALSE(Preview().KeepsProportions());
    EXPECT_EQ(Preview().HalftoneMethod(), Halftone::NONE);
    EXPECT_FALSE(Preview().Centred());
    EXPECT_FALSE(Preview().Negative());
    EXPECT_EQ(Preview().QuarterTurns(), 0);
}

// Each method of the halftone list shows the dots velior-cli makes of the same file with that
// method, at every threshold; "Без полутонов" brings the thresholded ones back.
TEST_F(MainWindowTest, HalftoneListShowsEachMethodsLogo)
{
    ChoosePicture(Photo(), QStringLiteral("photo.png"));
    const LogoArea thresholded = Preview().Area();
    auto* list = Child<QComboBox>("halftoneList");
    for (int index = 0; index < list->count(); ++index) {
        const HalftoneName& name = kHalftoneNames[static_cast<std::size_t>(index)];
        SCOPED_TRACE(std::string(name.option));
        list->setCurrentIndex(index);
        EXPECT_EQ(list->currentText(), QString::fromUtf8(name.label.data(), static_cast<qsizetype>(name.label.size())));
        EXPECT_EQ(Preview().HalftoneMethod(), name.method);
        for (int threshold : {127, 60}) {
            Child<QSlider>("thresholdSlider")->setValue(threshold);
            LogoSettings settings;
            settings.threshold = threshold;
            settings.halftone = name.method;
            EXPECT_EQ(Preview().Area(), LogoFromFile(QStringLiteral("photo.png"), settings)) << threshold;
        }
    }
    Child<QSlider>("thresholdSlider")->setValue(127);
    list->setCurrentIndex(0);
    EXPECT_EQ(Preview().Area(), thresholded);
}

// Each tool, used in turn on top of the ones before, gives the dots velior-cli makes with the
// matching options; "Авто" moves the threshold slider to the level, and a turn with proportions
// kept swaps the size sliders.
TEST_F(MainWindowTest, LogoToolsReachThePreview)
{
    ChoosePicture(Photo(), QStringLiteral("photo.png"));
    Child<QSlider>("widthSlider")->setValue(101);  // odd, so that centring leaves an odd margin
    LogoSettings settings;
    settings.width = 101;
    struct Step {
        const char* name;
        std::function<void()> act;
        std::function<void()> expect;
    };
    const std::vector<Step> steps = {
        {"Аткинсон", [&] { Child<QComboBox>("halftoneList")->setCurrentIndex(2); },
         [&] { settings.halftone = Halftone::ATKINSON; }},
        {"По центру", [&] { Child<QCheckBox>("centredBox")->click(); }, [&] { settings.centred = true; }},
        {"Негатив", [&] { Child<QCheckBox>("negativeBox")->click(); }, [&] { settings.negative = true; }},
        {"Авто", [&] { Child<QPushButton>("autoThresholdButton")->click(); }, [&] { settings.autoThreshold = true; }},
        {"Повернуть", [&] { Child<QPushButton>("turnButton")->click(); }, [&] { settings.quarterTurns = 1; }},
        {"Сохранять пропорции, then Повернуть",
         [&] {
             Child<QCheckBox>("keepProportionsBox")->click();
             Child<QPushButton>("turnButton")->click();
         },
         [&] {
             // Kept, the height follows the width (101 x 152 of the upright 200 x 300); the turn
             // then makes the old height the width.
             settings.fit = true;
             settings.width = 152;
             settings.quarterTurns = 2;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        step.expect();
        const PictureLogo expected = MakePictureLogo(Native(QStringLiteral("photo.png")), settings);
        EXPECT_EQ(Preview().Area(), expected.area);
        EXPECT_EQ(Child<QSlider>("thresholdSlider")->value(), expected.threshold);
        EXPECT_EQ(QStringLiteral("%1:%2")
                      .arg(Child<QSlider>("widthSlider")->value())
                      .arg(Child<QSlider>("heightSlider")->value()),
                  SizeText());
        // The level "Авто" chose stays as the slider's from now on.
        settings.threshold = expected.threshold;
        settings.autoThreshold = false;
    }
    EXPECT_EQ(SizeText(), QStringLiteral("152:101"));
    Child<QPushButton>("turnButton")->click();
    EXPECT_EQ(SizeText(), QStringLiteral("101:152"));
}

// "Сохранить логотип..." in the context menu writes the logo area as a PNG or a BMP, as chosen; the
// file loads back to the same dots at full size and any threshold from 1 to 255. Cancelling writes
// nothing.
TEST_F(MainWindowTest, SavedLogoLoadsBackToTheSameDots)
{
    ChoosePicture(Photo(), QStringLiteral("photo.png"));
    Child<QComboBox>("halftoneList")->setCurrentIndex(3);
    Child<QCheckBox>("negativeBox")->click();
    Child<QSlider>("widthSlider")->setValue(150);
    QAction* save = Child<QAction>("saveLogoAction");
    ASSERT_TRUE(window->actions().contains(save));
    for (const char* name : {"logo.png", "logo.bmp"}) {
        SCOPED_TRACE(name);
        prompts.fileToSave = pictures.filePath(QString::fromLatin1(name));
        save->trigger();
        ASSERT_EQ(prompts.saveFiltersOffered.size(), 2u);
        for (int threshold : {1, 128, 255}) {
            EXPECT_TRUE(SameDots(LogoFromFile(QString::fromLatin1(name), {192, 200, threshold}), Preview().Area()))
                << threshold;
        }
    }
    EXPECT_TRUE(prompts.messages.empty());
    prompts.fileToSave.clear();
    save->trigger();
    EXPECT_FALSE(QFile::exists(pictures.filePath(QStringLiteral("cancelled.png"))));
}

TEST_F(MainWindowTest, RadioGroupsAreIndependent)
{
    QTest::mouseClick(Child<QRadioButton>("afterHeader"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>("modelB"), Qt::LeftButton);

    EXPECT_TRUE(Child<QRadioButton>("modelB")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("modelA")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>("afterHeader")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("betweenReceipts")->isChecked());
}

TEST_F(MainWindowTest, WriteWithoutPictureIsRefusedWithTheWarning)
{
    const bool opened =
        RunModal<CSaveECRLogoDlg>([&] { Child<QPushButton>("writeButton")->click(); }, [](CSaveECRLogoDlg&) {});

    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(strings::kNoPicture));
    EXPECT_EQ(prompts.messages[0].buttons, QMessageBox::Ok);
}

TEST_F(MainWindowTest, NoToTheZReportQuestionOpensNoDialog)
{
    LoadPicture();
    prompts.answer = QMessageBox::No;

    const bool opened =
        RunModal<CSaveECRLogoDlg>([&] { Child<QPushButton>("writeButton")->click(); }, [](CSaveECRLogoDlg&) {});

    EXPECT_FALSE(opened);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(prompts.messages[0].text, QString::fromStdString(ZReportQuestion()));
    EXPECT_EQ(prompts.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
}

// The lists are the core's (line_settings.h), each on its initial entry.
TEST_F(MainWindowTest, YesOpensTheWriteDialogWithItsListsAndRange)
{
    LoadPicture();
    Child<QSlider>("heightSlider")->setValue(3);

    const bool opened = RunModal<CSaveECRLogoDlg>(
        [&] { Child<QPushButton>("writeButton")->click(); },
        [](CSaveECRLogoDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Запись логотипа"));
            for (const auto& [name, choices] :
                 {std::pair{"portList", &PortChoices()}, std::pair{"speedList", &SpeedChoices()},
                  std::pair{"ecrNumberList", &EcrNumberChoices()}}) {
                SCOPED_TRACE(name);
                auto* list = dialog.findChild<QComboBox*>(QString::fromLatin1(name));
                QStringList texts;
                for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
                QStringList expected;
                for (const std::string& text : choices->texts) expected << QString::fromStdString(text);
                EXPECT_EQ(texts, expected);
                EXPECT_EQ(list->currentIndex(), static_cast<int>(choices->initial));
            }
            auto* bar = dialog.findChild<QProgressBar*>("progressBar");
            EXPECT_EQ(bar->minimum(), 0);
            EXPECT_EQ(bar->maximum(), 4);  // the header and three rows
            EXPECT_EQ(bar->value(), 0);
            auto* write = dialog.findChild<QPushButton*>("writeButton");
            EXPECT_TRUE(write->isEnabled());
            EXPECT_EQ(dialog.focusWidget(), write);  // the focus when the dialog is active
        });

    EXPECT_TRUE(opened);
}

TEST_F(MainWindowTest, WholeWriteThroughTheWindowLeavesThePreviewsLogoInTheRegister)
{
    sim::SimulatedRegister simulated;
    ASSERT_TRUE(simulated.Start());
    setenv("VELIOR_COM1", simulated.DevicePath().c_str(), 1);
    const std::string testState = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    setenv("XDG_STATE_HOME", QFile::encodeName(pictures.filePath("state")).constData(), 1);
    LoadPicture();
    Child<QSlider>("widthSlider")->setValue(100);
    Child<QSlider>("heightSlider")->setValue(3);
    QTest::mouseClick(Child<QRadioButton>("afterHeader"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>("modelB"), Qt::LeftButton);

    RunModal<CSaveECRLogoDlg>([&] { Child<QPushButton>("writeButton")->click(); },
                              [&](CSaveECRLogoDlg& dialog) {
                                  dialog.findChild<QPushButton*>("writeButton")->click();
                                  ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 2; }, 10s));
                                  EXPECT_EQ(prompts.messages[1].text, QString::fromUtf8(strings::kWriteSucceeded));
                              });
    unsetenv("VELIOR_COM1");
    setenv("XDG_STATE_HOME", testState.c_str(), 1);
    // The write's record names the picture the logo was made from.
    QFile history(pictures.filePath("state/velior/journal/history.csv"));
    ASSERT_TRUE(history.open(QIODevice::ReadOnly));
    const auto records = test::ReadCsv(history.readAll().toStdString().substr(kUtf8ByteOrderMark.size()));
    ASSERT_TRUE(records && records->size() == 2);
    EXPECT_EQ(records->back()[7], "logo.bmp");

    ASSERT_TRUE(WaitUntil([&] { return ReceivedWrite(simulated).commands.size() == 4; }, kRegisterRecordLimit));
    const sim::SimulatedLogo logo = ReceivedWrite(simulated).logo;
    EXPECT_EQ(logo.layout, sim::HeaderLayout::ModelB);
    EXPECT_EQ(logo.placement, 2);
    EXPECT_EQ(logo.height, 3);
    EXPECT_EQ(logo.rowTable, kRowTableB);
    const LogoArea& area = Preview().Area();
    int blackDots = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < kLogoAreaWidth; ++x) {
            ASSERT_EQ(logo.Dot(x, y), area.IsBlack(x, y)) << x << "," << y;
            blackDots += area.IsBlack(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(blackDots, 0);
}

// Escape, the close box and "Закрыть" close the window; Enter presses a focused push button and
// does nothing on any other control (it used to close the window, and the picture with it).
TEST_F(MainWindowTest, ClosingKeysAndButtons)
{
    const auto enterOn = [](const char* name) {
        return [name](CVeliorDlg& w) {
            auto* control = w.findChild<QWidget*>(QString::fromLatin1(name));
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Return);
            QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
        };
    };
    struct Case {
        const char* name;
        std::function<void(CVeliorDlg&)> act;
        bool closes;
        std::size_t messages;  // the write button pressed without a picture warns
    };
    const std::vector<Case> cases{
        {"close button", [](CVeliorDlg& w) { w.findChild<QPushButton*>("closeButton")->click(); }, true, 0},
        {"Escape", [](CVeliorDlg& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true, 0},
        {"close box", [](CVeliorDlg& w) { w.close(); }, true, 0},
        {"Enter on the width slider", enterOn("widthSlider"), false, 0},
        {"Enter on the threshold slider", enterOn("thresholdSlider"), false, 0},
        {"Enter on the halftone list", enterOn("halftoneList"), false, 0},
        {"Enter on the size box", enterOn("sizeBox"), false, 0},
        {"Enter on a check box", enterOn("negativeBox"), false, 0},
        {"Enter on a radio button", enterOn("modelB"), false, 0},
        {"Enter on a focused push button presses it", enterOn("writeButton"), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        LoadPicture();
        prompts.answer = QMessageBox::No;
        prompts.messages.clear();
        const LogoArea shown = Preview().Area();
        c.act(*window);
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(prompts.messages.size(), c.messages);
        if (!c.closes) {
            EXPECT_EQ(Preview().Area(), shown);
            EXPECT_FALSE(Child<QRadioButton>("modelB")->isChecked());
        }
    }
}

TEST_F(MainWindowTest, ChoosingPictureOffersThePictureTypesAndCancelKeepsThePicture)
{
    LoadPicture();
    ASSERT_EQ(prompts.filtersOffered.size(), PictureFilters().size());
    for (std::size_t i = 0; i < PictureFilters().size(); ++i) {
        EXPECT_EQ(prompts.filtersOffered[i].label.toStdString(), PictureFilters()[i].label);
        EXPECT_EQ(prompts.filtersOffered[i].patterns.join(QLatin1Char(';')).toStdString(), PictureFilters()[i].patterns);
    }

    prompts.fileToChoose.clear();
    Child<QPushButton>("chooseButton")->click();
    EXPECT_TRUE(Preview().HasBlackAndWhite());
    EXPECT_TRUE(prompts.messages.empty());
}

// "Повернуть" shows the model's angle under the button, and a new picture the model's "0°".
TEST_F(MainWindowTest, TurnShowsItsAngleUnderTheButton)
{
    auto* angle = Child<QLabel>("turnAngle");
    EXPECT_EQ(angle->text(), QStringLiteral("0°"));
    EXPECT_EQ(angle->geometry(), DialogUnits(window->font()).Rect(232, 57, 58, 10));
    ChoosePicture(Photo(), QStringLiteral("photo.png"));
    Child<QPushButton>("turnButton")->click();
    EXPECT_EQ(angle->text(), QStringLiteral("90°"));
    ChoosePicture(Photo(), QStringLiteral("next.png"));
    EXPECT_EQ(angle->text(), QStringLiteral("0°"));
}

// Tab goes round every control in the order on screen, each radio group once (at its checked
// button), and the arrow keys move within a group, checking the button they reach.
TEST_F(MainWindowTest, TabGoesRoundInTheOrderOnScreenAndArrowsMoveWithinARadioGroup)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("chooseButton"));
    const std::vector<const char*> order{"writeButton",     "closeButton",  "heightSlider",       "centredBox",
                                         "negativeBox",     "turnButton",   "widthSlider",        "sizeBox",
                                         "keepProportionsBox", "thresholdSlider", "halftoneList", "autoThresholdButton",
                                         "betweenReceipts", "modelA",       "chooseButton"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(name)) << name;
    }

    struct Step {
        const char* from;
        Qt::Key key;
        const char* to;
    };
    for (const Step& step : {Step{"betweenReceipts", Qt::Key_Down, "afterHeader"},
                             Step{"afterHeader", Qt::Key_Down, "afterAdvertising"},
                             Step{"modelA", Qt::Key_Down, "modelB"}}) {
        SCOPED_TRACE(step.to);
        Child<QWidget>(step.from)->setFocus();
        QTest::keyClick(Child<QWidget>(step.from), step.key);
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>(step.to));
        EXPECT_TRUE(Child<QRadioButton>(step.to)->isChecked());
    }
    EXPECT_FALSE(Child<QRadioButton>("betweenReceipts")->isChecked());
    EXPECT_FALSE(Child<QRadioButton>("modelA")->isChecked());
    // Tab now reaches each group at its checked button.
    Child<QWidget>("autoThresholdButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("afterAdvertising"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("modelB"));
}

// A JPEG whose decoding would take too much memory is named with its figures, in velior-cli's
// words, and leaves the loaded picture as it was.
TEST_F(MainWindowTest, PictureTooLargeToDecodeIsNamedWithItsFigures)
{
    LoadPicture();
    const LogoArea shown = Preview().Area();
    const QString path = pictures.filePath(QStringLiteral("coefficients.jpg"));
    const std::string bytes = test::hostile::JpegWhole(12000, 12000, true);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    prompts.messages.clear();
    prompts.fileToChoose = path;

    Child<QPushButton>("chooseButton")->click();

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].icon, QMessageBox::Warning);
    const std::string text = prompts.messages[0].text.toStdString();
    EXPECT_NE(text.find("«" + QFile::encodeName(path).toStdString() + "»"), std::string::npos) << text;
    EXPECT_NE(text.find("12000 x 12000 точек, для чтения нужно 1648 МБ памяти, а можно не больше 768 МБ"),
              std::string::npos)
        << text;
    EXPECT_EQ(Preview().Area(), shown);
}

TEST_F(MainWindowTest, DroppedPictureFileLoadsAsIfChosen)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString picture = pictures.filePath(QStringLiteral("dropped.png"));
    ASSERT_TRUE(image.save(picture));
    const QString notPicture = pictures.filePath(QStringLiteral("notes.txt"));
    QFile notes(notPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    struct Case {
        const char* name;
        QList<QUrl> urls;
        bool taken;   // the drag is accepted
        bool loaded;  // a picture is in the preview after the drop
    };
    const std::vector<Case> cases{
        {"one picture", {QUrl::fromLocalFile(picture)}, true, true},
        {"several files: the first", {QUrl::fromLocalFile(picture), QUrl::fromLocalFile(notPicture)}, true, true},
        {"several files, the first no picture",
         {QUrl::fromLocalFile(notPicture), QUrl::fromLocalFile(picture)},
         true,
         false},
        {"a web address", {QUrl(QStringLiteral("https://example.org/logo.png"))}, false, false},
        {"text only", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        prompts.messages.clear();
        QMimeData data;
        data.setUrls(c.urls);
        if (c.urls.isEmpty()) data.setText(QStringLiteral("logo.png"));
        const QPoint at = window->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        EXPECT_EQ(Preview().HasBlackAndWhite(), c.loaded);
        EXPECT_TRUE(prompts.filtersOffered.empty());  // no file dialog on the way
        // A dropped file that does not decode is named, as a chosen one is.
        EXPECT_EQ(prompts.messages.size(), c.taken && !c.loaded ? 1u : 0u);
    }
}

// The context menu: "Сохранить логотип...", then the About box.
TEST_F(MainWindowTest, AboutBoxFromTheContextMenu)
{
    const QList<QAction*> all = window->actions();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0]->text(), QStringLiteral("Сохранить логотип..."));
    const QList<QAction*> actions = all.mid(2);
    EXPECT_EQ(actions[0]->text(), QString::fromUtf8(strings::kAboutEntry));
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);

    for (int time = 0; time < 2; ++time) {
        const bool opened = RunModal<QDialog>([&] { actions[0]->trigger(); },
                                              [](QDialog& about) {
                                                  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Velior"));
                                                  QStringList texts;
                                                  for (const QLabel* label : about.findChildren<QLabel*>())
                                                      texts << label->text();
                                                  EXPECT_TRUE(texts.contains(QStringLiteral("Velior, Version 1.0")));
                                                  QTest::keyClick(&about, Qt::Key_Return);  // OK is the default button
                                                  EXPECT_FALSE(about.isVisible());
                                              });
        EXPECT_TRUE(opened);
    }
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace velior::test
