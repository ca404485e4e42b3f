// What the Qt windows remember, through the real store: QSettings' own file, put in a temporary
// folder of the test (QSettings::setPath). A table of stored files, each written by hand as a user
// or another program might leave it (good, missing, out of range, of the wrong type, damaged),
// against what the main window and the write dialog show; then a write through the window to the
// simulated register, and a new window that opens where the first one left off; a failed write, a
// register found, a store that cannot be written, a position off every screen and one partly off.

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/logo_view.h"
#include "settings/qt_settings_store.h"
#include "app/qt_test_support.h"
#include "app/save_ecr_logo_dlg.h"
#include "app/scripted_prompts.h"
#include "app/velior_dlg.h"
#include "picture/halftone_names.h"
#include "platform/port_names.h"
#include "res/strings.h"
#include "sim/simulated_register.h"
#include "support/ecr_numbers.h"

namespace velior::test {
namespace {

using namespace std::chrono_literals;

template <typename Widget>
Widget* Child(QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The write dialog's port, speed and number, as a user picks them.
void ChooseLine(QWidget& dialog, const char* port, const char* speed, const char* number)
{
    Child<QComboBox>(dialog, "portList")->setCurrentText(QString::fromLatin1(port));
    Child<QComboBox>(dialog, "speedList")->setCurrentText(QString::fromLatin1(speed));
    Child<QComboBox>(dialog, "ecrNumberList")->setCurrentText(QString::fromLatin1(number));
}

WriteOffer SmallLogo()
{
    LogoArea area(kLogoAreaWidth, 2);
    area.SetBlack(0, 0);
    return OfferWrite(area, EcrModel::QS480A, LogoPlacement::BETWEEN_RECEIPTS);
}

// What the two windows show of the remembered choices.
struct Shown {
    QString port = QStringLiteral("COM1");
    QString speed = QStringLiteral("4800");
    QString number = QStringLiteral("01");
    const char* model = "modelA";
    const char* placement = "betweenReceipts";
    bool keepProportions = false;
    bool centred = false;
    bool negative = false;
    Halftone halftone = Halftone::NONE;
    QString folder;  // where the open-file dialog starts; empty: its own start
};

class RememberedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(simulated.Start()) << simulated.StartError().message();
        setenv("VELIOR_COM3", simulated.DevicePath().c_str(), 1);
        UseFreshConfiguration();
        services.prompts = &prompts;
        services.write.wakeUpFlag = &wakeUpFlag;
    }
    void TearDown() override
    {
        unsetenv("VELIOR_COM3");
        unsetenv("VELIOR_COM4");
    }

    // A new folder for the user's configuration, as $XDG_CONFIG_HOME would name it: QSettings
    // keeps a file it has read, so each case gets a file never seen before.
    void UseFreshConfiguration()
    {
        configurations.push_back(std::make_unique<QTemporaryDir>());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configurations.back()->path());
    }
    QString SettingsFile() const { return configurations.back()->filePath(QStringLiteral("Velior/Velior.conf")); }
    void WriteSettingsFile(const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(SettingsFile()).path()));
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Opens a main window and a write dialog on the store and compares what they show.
    void ExpectShown(QtSettingsStore& store, const Shown& expected)
    {
        services.settings = &store;
        CVeliorDlg window(nullptr, services);
        EXPECT_TRUE(Child<QRadioButton>(window, expected.model)->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(window, expected.placement)->isChecked());
        EXPECT_EQ(Child<QCheckBox>(window, "keepProportionsBox")->isChecked(), expected.keepProportions);
        EXPECT_EQ(Child<QCheckBox>(window, "centredBox")->isChecked(), expected.centred);
        EXPECT_EQ(Child<QCheckBox>(window, "negativeBox")->isChecked(), expected.negative);
        EXPECT_EQ(Child<QComboBox>(window, "halftoneList")->currentIndex(),
                  static_cast<int>(HalftoneEntry(expected.halftone)));
        // The controls pass what they show on to the preview.
        const LogoPreview& preview = Child<CLogoView>(window, "preview")->Preview();
        EXPECT_EQ(preview.KeepsProportions(), expected.keepProportions);
        EXPECT_EQ(preview.Centred(), expected.centred);
        EXPECT_EQ(preview.Negative(), expected.negative);
        EXPECT_EQ(preview.HalftoneMethod(), expected.halftone);
        prompts.fileToChoose.clear();  // cancelled: only where it started is of interest
        Child<QPushButton>(window, "chooseButton")->click();
        EXPECT_EQ(prompts.folderOffered, expected.folder);

        CSaveECRLogoDlg dialog(SmallLogo(), nullptr, services);
        EXPECT_EQ(Child<QComboBox>(dialog, "portList")->currentText(), expected.port);
        EXPECT_EQ(Child<QComboBox>(dialog, "speedList")->currentText(), expected.speed);
        EXPECT_EQ(Child<QComboBox>(dialog, "ecrNumberList")->currentText(), expected.number);
    }

    // Runs `inside` on the write dialog that the main window's write button opens, then closes it.
    static void InWriteDialog(CVeliorDlg& window, const std::function<void(CSaveECRLogoDlg&)>& inside)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<CSaveECRLogoDlg*>(QApplication::activeModalWidget())) {
                opened = true;
                inside(*dialog);
                if (dialog->isVisible()) dialog->reject();
            }
        });
        Child<QPushButton>(window, "writeButton")->click();
        EXPECT_TRUE(opened);
    }

    void ChoosePicture(CVeliorDlg& window, const QString& path)
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        ASSERT_TRUE(image.save(path));
        prompts.fileToChoose = path;
        Child<QPushButton>(window, "chooseButton")->click();
    }

    sim::SimulatedRegister simulated{[] {
        sim::SimulatorOptions options;
        options.ecrNumbers = Ecrs("05");
        options.speed = 19200;  // silent at any other speed
        return options;
    }()};
    std::vector<std::unique_ptr<QTemporaryDir>> configurations;
    ScriptedPrompts prompts;
    WakeUpFlag wakeUpFlag;
    WindowServices services;
};

TEST_F(RememberedTest, StoredFilesAgainstWhatTheWindowsShow)
{
    const QTemporaryDir pictures;
    const std::string folder = pictures.path().toStdString();
    const Shown firstRun;
    Shown everything;
    everything.port = QStringLiteral("COM3");
    everything.speed = QStringLiteral("19200");
    everything.number = QStringLiteral("05");
    everything.model = "modelB";
    everything.placement = "afterAdvertising";
    everything.keepProportions = everything.centred = everything.negative = true;
    everything.halftone = Halftone::ATKINSON;
    everything.folder = pictures.path();
    Shown goneToFirst = firstRun;
    goneToFirst.port = QString::fromStdString(PresentPortNames().front());
    ASSERT_NE(goneToFirst.port, QStringLiteral("COM9"));
    Shown someGood = firstRun;
    someGood.number = QStringLiteral("42");
    someGood.negative = true;
    // Bytes of no text format, zeros among them, as a disk error may leave a file.
    std::string noise;
    for (std::uint32_t state = 12345, i = 0; i < 4096; ++i) {
        state = state * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(state >> 24));
    }

    struct Case {
        const char* name;
        std::optional<std::string> file;  // nullopt: no file at all
        Shown shown;
    };
    const std::vector<Case> cases = {
        {"no file: the first run", std::nullopt, firstRun},
        {"good values",
         "[General]\nPort=COM3\nSpeed=19200\nEcrNumber=5\nModel=B\nPlacement=3\nKeepProportions=1\nCentred=1\n"
         "Negative=1\nHalftone=atkinson\nPictureFolder=" +
             folder + "\n",
         everything},
        {"a port no longer present: the first port present", "[General]\nPort=COM9\n", goneToFirst},
        {"out of range",
         "[General]\nPort=COM100\nSpeed=19201\nEcrNumber=100\nModel=C\nPlacement=4\nKeepProportions=2\n"
         "Halftone=spiral\nPictureFolder=" +
             folder + "/gone\n",
         firstRun},
        {"of the wrong type",
         "[General]\nPort=@ByteArray(COM3)\nSpeed=fast\nEcrNumber=5.5\nModel=@Invalid()\nPlacement=\n"
         "Centred=true\nHalftone=fs, ordered\nPictureFolder=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n",
         firstRun},
        {"good values among bad ones", "[General]\nSpeed=-4800\nEcrNumber=42\nNegative=1\nModel=\"\n", someGood},
        // An existing folder still, but longer than any path: not a value of ours.
        {"a text too long", "[General]\nPictureFolder=" + folder + std::string(kMaxStoredText, '/') + "\n", firstRun},
        {"a damaged file", noise, firstRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFreshConfiguration();
        if (c.file) WriteSettingsFile(QByteArray::fromStdString(*c.file));
        QtSettingsStore store;
        ExpectShown(store, c.shown);
    }
}

TEST_F(RememberedTest, DamagedFileWithNulBytesStartsAsAFirstRun)
{
    // A file cut short in the middle of a value and padded with zeros, as a crash may leave it.
    WriteSettingsFile(QByteArray("[General]\nPort=COM3\nSpeed=192", 28) + QByteArray(64, '\0'));
    QtSettingsStore store;
    Shown shown;
    shown.port = QStringLiteral("COM3");
    ExpectShown(store, shown);
}

// A write on COM3 at 19200 to number 05 with QS-480B, through the main window, to the register;
// a new window then opens on all of it, the folder of the picture and the window's position.
TEST_F(RememberedTest, WhatAWindowChoseANewWindowShows)
{
    const QTemporaryDir pictures;
    const QString logo = pictures.filePath(QStringLiteral("логотип.png"));
    {
        QtSettingsStore store;
        services.settings = &store;
        CVeliorDlg window(nullptr, services);
        window.move(37, 45);
        window.show();
        ChoosePicture(window, logo);
        Child<QSlider>(window, "heightSlider")->setValue(2);
        QTest::mouseClick(Child<QRadioButton>(window, "modelB"), Qt::LeftButton);
        QTest::mouseClick(Child<QRadioButton>(window, "afterHeader"), Qt::LeftButton);
        Child<QCheckBox>(window, "centredBox")->click();
        Child<QComboBox>(window, "halftoneList")->setCurrentIndex(static_cast<int>(HalftoneEntry(Halftone::ORDERED)));
        Child<QSlider>(window, "thresholdSlider")->setValue(40);  // not remembered
        InWriteDialog(window, [&](CSaveECRLogoDlg& dialog) {
            ChooseLine(dialog, "COM3", "19200", "05");
            Child<QPushButton>(dialog, "writeButton")->click();
            ASSERT_TRUE(WaitUntil([&] { return prompts.messages.size() == 2; }, 10s));
        });
        ASSERT_EQ(prompts.messages.size(), 2u);
        EXPECT_EQ(prompts.messages[1].text, QString::fromUtf8(strings::kWriteSucceeded));
        window.close();
    }  // the store writes its file as it goes, as at the end of the program
    ASSERT_TRUE(QFile::exists(SettingsFile()));
    ASSERT_TRUE(simulated.Snapshot().last.has_value()) << "the register saw the whole write";

    QtSettingsStore store;
    Shown shown;
    shown.port = QStringLiteral("COM3");
    shown.speed = QStringLiteral("19200");
    shown.number = QStringLiteral("05");
    shown.model = "modelB";
    shown.placement = "afterHeader";
    shown.centred = true;
    shown.halftone = Halftone::ORDERED;
    shown.folder = pictures.path() + QLatin1Char('/');  // with its separator, as the Win32 window keeps it
    ExpectShown(store, shown);

    services.settings = &store;
    CVeliorDlg window(nullptr, services);
    window.show();  // placed at its first showing, once it has its frame
    EXPECT_EQ(window.pos(), QPoint(37, 45));
    EXPECT_EQ(Child<QSlider>(window, "thresholdSlider")->value(), kDefaultThreshold);
    EXPECT_EQ(Child<QSlider>(window, "heightSlider")->value(), kLogoAreaHeight);
    EXPECT_FALSE(Child<CLogoView>(window, "preview")->Preview().HasPicture());
}

// Only a write that succeeded is remembered: one that could not open its port leaves the last
// good line, and a store that cannot be written costs the write nothing.
TEST_F(RememberedTest, AFailedWriteIsNotRememberedAndAnUnwritableStoreIsSkipped)
{
    setenv("VELIOR_COM4", "/dev/velior-test-no-such-port", 1);
    WriteSettingsFile("[General]\nPort=COM3\nSpeed=19200\nEcrNumber=5\n");
    {
        QtSettingsStore store;
        services.settings = &store;
        CSaveECRLogoDlg dialog(SmallLogo(), nullptr, services);
        dialog.show();
        Child<QComboBox>(dialog, "portList")->setCurrentText(QStringLiteral("COM4"));
        Child<QComboBox>(dialog, "speedList")->setCurrentText(QStringLiteral("9600"));
        Child<QPushButton>(dialog, "writeButton")->click();
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral("COM4")))
            << prompts.messages[0].text.toStdString();
    }
    {
        QtSettingsStore store;
        Shown shown;
        shown.port = QStringLiteral("COM3");
        shown.speed = QStringLiteral("19200");
        shown.number = QStringLiteral("05");
        ExpectShown(store, shown);
    }

    // The configuration folder's "Velior" is a file: nothing can be written under it.
    UseFreshConfiguration();
    QFile blocker(configurations.back()->filePath(QStringLiteral("Velior")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.messages.clear();
    {
        QtSettingsStore store;
        services.settings = &store;
        CSaveECRLogoDlg dialog(SmallLogo(), nullptr, services);
        dialog.show();
        ChooseLine(dialog, "COM3", "19200", "05");
        Child<QPushButton>(dialog, "writeButton")->click();
        ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, 10s));
        EXPECT_EQ(prompts.messages[0].text, QString::fromUtf8(strings::kWriteSucceeded));
    }
    EXPECT_FALSE(QFileInfo(configurations.back()->filePath(QStringLiteral("Velior"))).isDir());
}

// A register found by "Найти ЭККА" is remembered as a write's line is, before any write.
TEST_F(RememberedTest, ARegisterFoundIsRemembered)
{
    {
        QtSettingsStore store;
        services.settings = &store;
        CSaveECRLogoDlg dialog(SmallLogo(), nullptr, services);
        dialog.show();
        ChooseLine(dialog, "COM3", "19200", "05");
        Child<QPushButton>(dialog, "findButton")->click();
        ASSERT_TRUE(WaitUntil([&] { return !prompts.messages.empty(); }, 10s));
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("ЭККА № 05 найден: COM3, 19200 бит/с."));
        dialog.reject();
    }
    QtSettingsStore store;
    Shown shown;
    shown.port = QStringLiteral("COM3");
    shown.speed = QStringLiteral("19200");
    shown.number = QStringLiteral("05");
    ExpectShown(store, shown);
}

TEST_F(RememberedTest, APositionOffEveryScreenGivesTheDefaultPlacement)
{
    WriteSettingsFile("[General]\nWindowX=-5000\nWindowY=-5000\n");
    QtSettingsStore store;
    services.settings = &store;
    CVeliorDlg window(nullptr, services);
    window.show();
    QTest::qWait(0);
    EXPECT_NE(window.pos(), QPoint(-5000, -5000));
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.pos()));
}

// A position whose title bar is on the screen but whose window would stand partly off it (saved at
// another DPI, or on a larger screen): the window comes up whole on that screen, as near as it can.
TEST_F(RememberedTest, APositionPartlyOffTheScreenKeepsTheWindowWhole)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint remembered(area.right() - 100, area.bottom() - 30);
    WriteSettingsFile(QStringLiteral("[General]\nWindowX=%1\nWindowY=%2\n")
                          .arg(remembered.x())
                          .arg(remembered.y())
                          .toUtf8());
    QtSettingsStore store;
    services.settings = &store;
    CVeliorDlg window(nullptr, services);
    window.show();
    QTest::qWait(0);
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_EQ(window.frameGeometry().bottomRight(), area.bottomRight());
}

}  // namespace
}  // namespace velior::test
