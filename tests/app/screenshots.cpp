// Takes screenshots of the Qt main window with a picture, with the warning of a refused picture
// over it (the picture still shown), with the focus on a radio button reached by Tab, of the write
// dialog, of the messages of a write that failed (into a silent simulated register on COM1, its
// journal under FOLDER/state) and of one whose line was lost (the register on COM2 hangs up after
// command 5), of the main window with a photo-like scene in each halftone method, and with a white
// logo on a transparent background under "Негатив", for a look by eye
// (tests/app/screenshots.sh runs it on a virtual display, at the scale factor it is given). The
// windows open on the user's store of remembered choices, as the program does at its start:
//   velior_screenshots_qt PICTURE FOLDER   writes FOLDER/main.png, refused.png, tab-focus.png,
//                                          write.png, write-failed.png, write-line-lost.png,
//                                          halftone-METHOD.png (METHOD: none, fs, ...) and
//                                          negative.png; then main-LANG.png, about-LANG.png,
//                                          write-LANG.png and question-LANG.png (LANG: ru, uk,
//                                          en), each language chosen in the window's menu
//   velior_screenshots_qt PICTURE --write PORT SPEED NUMBER
//                                          a run before: the picture written as QS-480B on the
//                                          line given, through the windows, then the window closed

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/about_dlg.h"
#include "app/qt_language.h"
#include "settings/qt_settings_store.h"
#include "app/save_ecr_logo_dlg.h"
#include "app/scripted_prompts.h"
#include "app/velior_dlg.h"
#include "picture/halftone_names.h"
#include "picture/logo_area.h"
#include "sim/simulated_register.h"
#include "picture/picture_writers.h"
#include "support/scene_picture.h"
#include "window/window_language.h"
#include "write/write_offer.h"

namespace {

constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;
constexpr int kLogoWidth = 400;
constexpr int kLogoHeight = 300;
constexpr int kWriteLimitMilliseconds = 30000;

bool Shoot(QWidget& widget, const QString& path)
{
    QTest::qWait(200);
    return widget.grab().save(path);
}

// Presses "Записать" with the port chosen and takes the outcome's message box while it is shown.
bool ShootOutcome(CSaveECRLogoDlg& write, const QString& port, const QString& path)
{
    bool shot = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QTest::qWait(200);
        shot = box->grab().save(path);
        box->accept();
        poll.stop();
    });
    poll.start(100);
    write.findChild<QComboBox*>(QStringLiteral("portList"))->setCurrentText(port);
    write.findChild<QPushButton*>(QStringLiteral("writeButton"))->click();
    return QTest::qWaitFor([&] { return !poll.isActive(); }, 15000) && shot;
}

// Writes as a user would; the outcome's text on stdout, 0 when the write succeeded.
int WriteFirst(const QString& picture, const QStringList& line, velior::WindowServices services)
{
    velior::test::ScriptedPrompts prompts;  // Yes to the Z-report question
    services.prompts = &prompts;
    CVeliorDlg window(nullptr, services);
    if (window.OpenPicture(QFile::encodeName(picture).toStdString()).result != velior::PICTURE_DECODED) return 1;
    window.show();
    window.findChild<QRadioButton*>(QStringLiteral("modelB"))->click();
    window.findChild<QSlider*>(QStringLiteral("heightSlider"))->setValue(20);  // a short write
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CSaveECRLogoDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        const char* lists[] = {"portList", "speedList", "ecrNumberList"};
        for (int i = 0; i < 3; ++i) dialog->findChild<QComboBox*>(QString::fromLatin1(lists[i]))->setCurrentText(line[i]);
        dialog->findChild<QPushButton*>(QStringLiteral("writeButton"))->click();
        if (!QTest::qWaitFor([&] { return prompts.messages.size() == 2; }, kWriteLimitMilliseconds))
            std::fputs("the write gave no outcome in time\n", stderr);
        dialog->reject();
    });
    window.findChild<QPushButton*>(QStringLiteral("writeButton"))->click();
    window.close();
    if (prompts.messages.size() != 2) return 1;
    std::printf("%s\n", prompts.messages[1].text.toUtf8().constData());
    return prompts.messages[1].icon == QMessageBox::Information ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const bool writing = arguments.size() == 6 && arguments[2] == QStringLiteral("--write");
    if (arguments.size() != 3 && !writing) {
        std::fputs("usage: velior_screenshots_qt PICTURE FOLDER\n"
                   "       velior_screenshots_qt PICTURE --write PORT SPEED NUMBER\n",
                   stderr);
        return 2;
    }
    velior::QtSettingsStore settings;
    velior::FollowLanguageInQt(velior::StartInRememberedLanguage(settings));
    velior::WindowServices services;
    services.settings = &settings;
    if (writing) return WriteFirst(arguments[1], arguments.mid(3), services);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    velior::sim::SimulatorOptions silent;
    silent.faults.silent = true;
    velior::sim::SimulatedRegister simulated(silent);
    if (!simulated.Start()) return 1;
    qputenv("VELIOR_COM1", QByteArray::fromStdString(simulated.DevicePath()));
    velior::sim::SimulatorOptions hangingUp;
    hangingUp.faults.hangUpAfter = 5;
    velior::sim::SimulatedRegister lost(hangingUp);
    if (!lost.Start()) return 1;
    qputenv("VELIOR_COM2", QByteArray::fromStdString(lost.DevicePath()));
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("state")).toLocal8Bit());

    CVeliorDlg window(nullptr, services);
    if (window.OpenPicture(argv[1]).result != velior::PICTURE_DECODED) return 1;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    if (!Shoot(window, folder.filePath(QStringLiteral("main.png")))) return 1;

    // A picture refused (too large, by its header) after the turn: the logo, its size and its turn
    // stay, with the warning over the window. The screen is taken, box and window together.
    const QTemporaryDir refusedFolder;
    const QString refusedPath = refusedFolder.filePath(QStringLiteral("huge.png"));
    {
        QFile huge(refusedPath);
        if (!huge.open(QIODevice::WriteOnly)) return 1;
        huge.write(velior::test::PngHeaderClaiming(40000, 40000));
    }
    window.findChild<QPushButton*>(QStringLiteral("turnButton"))->click();
    bool refusedShot = false;
    QTimer refusedPoll;
    QObject::connect(&refusedPoll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        refusedPoll.stop();
        QTest::qWait(300);
        const QRect around = window.frameGeometry().united(box->frameGeometry());
        refusedShot = window.screen()
                          ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                          .save(folder.filePath(QStringLiteral("refused.png")));
        box->accept();
    });
    refusedPoll.start(100);
    if (window.OpenStartPicture(QFile::encodeName(refusedPath).toStdString()).result != velior::PICTURE_TOO_LARGE) return 1;
    if (!QTest::qWaitFor([&] { return !refusedPoll.isActive(); }, 5000) || !refusedShot) return 1;
    window.findChild<QPushButton*>(QStringLiteral("turnButton"))->click();
    window.findChild<QPushButton*>(QStringLiteral("turnButton"))->click();
    window.findChild<QPushButton*>(QStringLiteral("turnButton"))->click();

    // The focus on the placement group's checked button, reached by Tab from "Авто".
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return 1;
    auto* autoThreshold = window.findChild<QPushButton*>(QStringLiteral("autoThresholdButton"));
    autoThreshold->setFocus(Qt::TabFocusReason);
    QTest::keyClick(autoThreshold, Qt::Key_Tab);
    if (QApplication::focusWidget() == nullptr ||
        QApplication::focusWidget()->objectName() != QStringLiteral("betweenReceipts"))
        return 1;
    if (!Shoot(window, folder.filePath(QStringLiteral("tab-focus.png")))) return 1;

    CSaveECRLogoDlg write(velior::OfferWrite(velior::LogoArea(velior::kLogoAreaWidth, 20), velior::EcrModel::QS480A,
                                             velior::LogoPlacement::BETWEEN_RECEIPTS),
                          &window, services);
    write.show();
    if (!QTest::qWaitForWindowExposed(&write)) return 1;
    if (!Shoot(write, folder.filePath(QStringLiteral("write.png")))) return 1;

    // The write times out (3 s without an answer) on COM1; on COM2 the register hangs up part of the way.
    if (!ShootOutcome(write, QStringLiteral("COM1"), folder.filePath(QStringLiteral("write-failed.png")))) return 1;
    if (!ShootOutcome(write, QStringLiteral("COM2"), folder.filePath(QStringLiteral("write-line-lost.png")))) return 1;
    write.close();

    // The scene as a file, opened as a chosen picture is.
    const QTemporaryDir scratch;
    const QString scenePath = scratch.filePath(QStringLiteral("scene.png"));
    const velior::Raster scene = velior::test::ScenePicture(kSceneWidth, kSceneHeight);
    const QImage sceneImage(reinterpret_cast<const uchar*>(scene.Row(0)), scene.Width(), scene.Height(),
                            static_cast<qsizetype>(scene.Stride()), QImage::Format_RGB32);
    if (!sceneImage.save(scenePath) || window.OpenPicture(QFile::encodeName(scenePath).toStdString()).result != velior::PICTURE_DECODED) return 1;
    auto* halftones = window.findChild<QComboBox*>(QStringLiteral("halftoneList"));
    const int remembered = halftones->currentIndex();
    for (std::size_t method = 0; method < velior::kHalftoneNames.size(); ++method) {
        halftones->setCurrentIndex(static_cast<int>(method));
        const QString name =
            QStringLiteral("halftone-%1.png")
                .arg(QString::fromLatin1(velior::kHalftoneNames[method].option.data(),
                                         static_cast<qsizetype>(velior::kHalftoneNames[method].option.size())));
        if (!Shoot(window, folder.filePath(name))) return 1;
    }
    halftones->setCurrentIndex(remembered);  // the shots leave the remembered method as they found it

    // "Негатив" on a white logo with a transparent background: it prints as its shape.
    const QString logoPath = scratch.filePath(QStringLiteral("white-logo.png"));
    const velior::Raster logo = velior::test::WhiteLogoPicture(kLogoWidth, kLogoHeight);
    const QImage logoImage(reinterpret_cast<const uchar*>(logo.Row(0)), logo.Width(), logo.Height(),
                           static_cast<qsizetype>(logo.Stride()), QImage::Format_ARGB32);
    if (!logoImage.save(logoPath) || window.OpenPicture(QFile::encodeName(logoPath).toStdString()).result != velior::PICTURE_DECODED) return 1;
    auto* negative = window.findChild<QCheckBox*>(QStringLiteral("negativeBox"));
    const bool rememberedNegative = negative->isChecked();
    negative->setChecked(true);
    if (!Shoot(window, folder.filePath(QStringLiteral("negative.png")))) return 1;
    negative->setChecked(rememberedNegative);

    // The three dialogs and the Z-report question in each language, chosen in the window's menu;
    // the run leaves the language it found.
    if (window.OpenPicture(argv[1]).result != velior::PICTURE_DECODED) return 1;
    const velior::Language started = velior::CurrentLanguage();
    for (const velior::Language language : velior::kLanguages) {
        const QString code = QString::fromLatin1(velior::LanguageCode(language));
        window.findChild<QAction*>(QStringLiteral("language_") + code)->trigger();
        if (!Shoot(window, folder.filePath(QStringLiteral("main-%1.png").arg(code)))) return 1;
        CAboutDlg about(&window);
        about.show();
        if (!QTest::qWaitForWindowExposed(&about) || !Shoot(about, folder.filePath(QStringLiteral("about-%1.png").arg(code))))
            return 1;
        about.close();
        CSaveECRLogoDlg dialog(velior::OfferWrite(velior::LogoArea(velior::kLogoAreaWidth, 20), velior::EcrModel::QS480A,
                                                  velior::LogoPlacement::BETWEEN_RECEIPTS),
                               &window, services);
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog) || !Shoot(dialog, folder.filePath(QStringLiteral("write-%1.png").arg(code))))
            return 1;
        dialog.close();
        QMessageBox question(QMessageBox::Question, QStringLiteral("Velior"),
                             QString::fromStdString(velior::ZReportQuestion()), QMessageBox::Yes | QMessageBox::No, &window);
        question.show();
        if (!QTest::qWaitForWindowExposed(&question) ||
            !Shoot(question, folder.filePath(QStringLiteral("question-%1.png").arg(code))))
            return 1;
        question.close();
    }
    window.findChild<QAction*>(QStringLiteral("language_") + QString::fromLatin1(velior::LanguageCode(started)))->trigger();
    return 0;
}
