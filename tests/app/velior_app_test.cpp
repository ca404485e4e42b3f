// The application object as the program starts it, in a C locale: Qt's own texts are Russian (the
// Z-report question's buttons, the open-file dialog), message boxes are captioned "Velior" (not
// with the executable's name, which is the test's here), and the picture named on the command
// line is open in the window. The velior executable answers --version and --help without a
// display. The desktop entry hands velior the file, for picture types the readers decode.

#include "app/velior_app.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

#include "app/logo_view.h"
#include "app/velior_dlg.h"
#include "lang/translate.h"

namespace velior::test {
namespace {

// Starts the program's application object as main does, with a picture on its command line.
class VeliorAppEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Whatever the system's language, the program speaks Russian.
        setenv("LC_ALL", "C", 1);
        setenv("LANGUAGE", "en", 1);
        // The program remembers its choices under the user's configuration folder: here one of
        // the test's own, never the user's.
        setenv("XDG_CONFIG_HOME", configuration.path().toUtf8().constData(), 1);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 10; y < 30; ++y) {
            for (int x = 10; x < 30; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
        }
        picturePath = pictures.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(image.save(picturePath));
        NamePicture(picturePath);
        app = std::make_unique<CVeliorApp>(argc, argv);
    }
    void TearDown() override { app.reset(); }

    // The picture on the command line from now on: Qt reads its arguments from argv each time.
    void NamePicture(const QString& path)
    {
        pictureArgument = path.toUtf8();
        argv[1] = pictureArgument.data();
    }

    QString picturePath;
    QTemporaryDir pictures;
    std::unique_ptr<CVeliorApp> app;
    QTemporaryDir configuration;

private:
    QByteArray pictureArgument;
    // The executable's name as the application sees it, which the caption test expects back. Its
    // 15 characters and the closing null fill the array exactly.
    char name[16] = "velior_app_test";
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so neither can
    // be a local of SetUp.
    int argc = 2;
    char* argv[3] = {name, nullptr, nullptr};
};

// GoogleTest owns the environment and deletes it. This pointer only lets the tests reach it, and
// app is set only between SetUp and TearDown.
VeliorAppEnvironment* const environment =
    static_cast<VeliorAppEnvironment*>(::testing::AddGlobalTestEnvironment(new VeliorAppEnvironment));

// Runs inside on the modal widget that action opens, once it shows; returns whether one opened.
template <typename Widget>
bool WithModal(const std::function<void()>& action, const std::function<void(Widget&)>& inside)
{
    bool opened = false;
    // Scheduled before the action, which blocks in the modal widget's own event loop; that loop is
    // what fires the timer. inside must close the widget, or the action would not return.
    QTimer::singleShot(0, [&] {
        // The cast gives null when no modal widget is active or when it is of another class, and
        // opened then stays false.
        if (auto* widget = qobject_cast<Widget*>(QApplication::activeModalWidget())) {
            opened = true;
            inside(*widget);
        }
    });
    action();
    return opened;
}

// Button texts carry an ampersand before the shortcut letter. Without it they can be compared as
// the user reads them.
QString WithoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

TEST(VeliorAppTest, OpensThePictureNamedOnTheCommandLine)
{
    bool loaded = false;
    QList<QSize> iconSizes;
    const bool opened = WithModal<CVeliorDlg>([] { EXPECT_EQ(environment->app->InitInstance(), 0); },
                                              [&](CVeliorDlg& window) {
                                                  auto* preview = window.findChild<CLogoView*>("preview");
                                                  loaded = preview->Preview().HasBlackAndWhite();
                                                  iconSizes = QApplication::windowIcon().availableSizes();
                                                  window.reject();
                                              });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(loaded);
    // The icon, decoded once the window is on its way, is there by the time it shows.
    EXPECT_EQ(iconSizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    // The window's position went to the usual file, which QSettings writes as the program ends.
    const QSettings stored(environment->configuration.filePath(QStringLiteral("Velior/Velior.conf")),
                           QSettings::IniFormat);
    EXPECT_TRUE(stored.contains(QStringLiteral("WindowX")));
}

// A named file that does not decode gets the warning box a chosen one gets, over the window once
// it is up; the window then stays open with no picture.
TEST(VeliorAppTest, APictureOnTheCommandLineThatDoesNotDecodeIsNamedInAMessageBox)
{
    const QString path = environment->pictures.filePath(QStringLiteral("notes.png"));
    QFile notes(path);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture\n");
    notes.close();
    environment->NamePicture(path);

    struct Seen {
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool overVisibleWindow = false;
        bool windowWithoutPicture = false;
    };
    std::vector<Seen> boxes;
    int windowsClosed = 0;
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            auto* window = qobject_cast<CVeliorDlg*>(box->parentWidget());
            boxes.push_back(
                {box->text(), box->windowTitle(), box->icon(), window != nullptr && window->isVisible(),
                 window != nullptr && !window->findChild<CLogoView*>("preview")->Preview().HasBlackAndWhite()});
            box->accept();
        } else if (auto* window = qobject_cast<CVeliorDlg*>(modal)) {
            // Closed once the box has been seen, or after a few seconds without one.
            if (!boxes.empty() || ticks > 200) {
                ++windowsClosed;
                window->reject();
            }
        }
        ++ticks;
    });
    watch.start(20);
    EXPECT_EQ(environment->app->InitInstance(), 0);
    watch.stop();
    environment->NamePicture(environment->picturePath);

    EXPECT_EQ(windowsClosed, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              QString::fromStdString(DescribeDecodeResult({PICTURE_NOT_PICTURE, {}}, QFile::encodeName(path).toStdString())));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Velior"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(boxes[0].overVisibleWindow);
    EXPECT_TRUE(boxes[0].windowWithoutPicture);
}

TEST(VeliorAppTest, QuestionAndFileDialogSpeakRussianUnderTheProgramsName)
{
    std::set<QString> buttons;
    QString caption;
    QString accept;
    QString cancel;
    bool asked = false;
    bool chosen = false;
    const bool opened = WithModal<CVeliorDlg>([] { EXPECT_EQ(environment->app->InitInstance(), 0); }, [&](CVeliorDlg& window) {
        asked = WithModal<QMessageBox>([&] { window.findChild<QPushButton*>("writeButton")->click(); },
                                       [&](QMessageBox& box) {
                                           caption = box.windowTitle();
                                           for (const QAbstractButton* button : box.buttons())
                                               buttons.insert(WithoutMnemonic(button->text()));
                                           box.button(QMessageBox::No)->click();
                                       });
        chosen = WithModal<QFileDialog>([&] { window.findChild<QPushButton*>("chooseButton")->click(); },
                                        [&](QFileDialog& dialog) {
                                            auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
                                            accept = WithoutMnemonic(box->button(QDialogButtonBox::Open)->text());
                                            cancel = WithoutMnemonic(box->button(QDialogButtonBox::Cancel)->text());
                                            dialog.reject();
                                        });
        window.reject();
    });
    ASSERT_TRUE(opened);
    ASSERT_TRUE(asked);
    EXPECT_EQ(caption, QStringLiteral("Velior"));
    EXPECT_EQ(buttons, (std::set<QString>{QStringLiteral("Да"), QStringLiteral("Нет")}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(accept, QStringLiteral("Открыть"));
    EXPECT_EQ(cancel, QStringLiteral("Отмена"));
}

// The language chosen in an earlier run is the one the window and Qt's own texts start in, whatever
// the system's.
TEST(VeliorAppTest, StartsInTheLanguageChosenBefore)
{
    const QString file = environment->configuration.filePath(QStringLiteral("Velior/Velior.conf"));
    {
        QSettings stored(file, QSettings::IniFormat);
        stored.setValue(QStringLiteral("Language"), QStringLiteral("uk"));
    }
    QString writeCaption;
    std::set<QString> buttons;
    const bool opened = WithModal<CVeliorDlg>([] { EXPECT_EQ(environment->app->InitInstance(), 0); }, [&](CVeliorDlg& window) {
        writeCaption = window.findChild<QPushButton*>("writeButton")->text();
        WithModal<QMessageBox>([&] { window.findChild<QPushButton*>("writeButton")->click(); },
                               [&](QMessageBox& box) {
                                   for (const QAbstractButton* button : box.buttons())
                                       buttons.insert(WithoutMnemonic(button->text()));
                                   box.button(QMessageBox::No)->click();
                               });
        window.reject();
    });
    {
        QSettings stored(file, QSettings::IniFormat);
        stored.remove(QStringLiteral("Language"));
    }
    SetLanguage(Language::RUSSIAN);
    ASSERT_TRUE(opened);
    EXPECT_EQ(writeCaption, QStringLiteral("Записати в ЕККА"));
    EXPECT_EQ(buttons, (std::set<QString>{QStringLiteral("Так"), QStringLiteral("Ні")}));
}

struct VeliorRun {
    // -1 stands for a run that did not end normally, such as a crash, so it cannot pass for one of
    // the expected codes.
    int exitCode;
    QString out;
    QString err;
};

// The velior executable, with no display of any kind in its environment.
VeliorRun RunVelior(const QStringList& arguments, bool offscreen = false)
{
    // This local hides the file's environment pointer of the same name; it is a copy of the
    // process's variables, and changes to it reach only the child.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well: if the tests themselves run offscreen, the child would
    // otherwise inherit a platform that needs no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(QString::fromLatin1(name));
    if (offscreen) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VELIOR_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(VeliorExecutableTest, VersionAndHelpNeedNoDisplayAndBadArgumentsAreRefused)
{
    const VeliorRun version = RunVelior({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so any further line on the standard output fails the test.
    EXPECT_EQ(version.out, QStringLiteral("Velior 1.0.0.1\n"));

    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const VeliorRun run = RunVelior({QString::fromLatin1(help)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Использование: velior [PICTURE]\n"))) << run.out.toStdString();
    }

    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    };
    // Of two pictures the first is accepted, and the message has to name the second, b.png, as the
    // one too many.
    for (const Case& c : {Case{"unknown option", {QStringLiteral("--fast")}, "неизвестный параметр --fast"},
                          Case{"two pictures", {QStringLiteral("a.png"), QStringLiteral("b.png")},
                               "лишний аргумент «b.png»"}}) {
        SCOPED_TRACE(c.name);
        // Run offscreen, so that the program could start and exit code 2 comes from the arguments,
        // not from the lack of a display.
        const VeliorRun run = RunVelior(c.arguments, true);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
}

TEST(DesktopEntryTest, OpensTheFileItIsGivenForEveryTypeItClaims)
{
    QFile file(QStringLiteral(VELIOR_DESKTOP_ENTRY));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QString exec;
    QStringList types;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // 5 is the length of "Exec=", as 9 is that of "MimeType=" below. Empty parts are dropped
        // there because the list may end in a semicolon, and an empty type would fail the check
        // against the readers.
        if (line.startsWith(QStringLiteral("Exec="))) exec = line.mid(5);
        if (line.startsWith(QStringLiteral("MimeType=")))
            types = line.mid(9).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    EXPECT_EQ(exec, QStringLiteral("velior %f"));
    ASSERT_FALSE(types.isEmpty());
    const QList<QByteArray> decoded = QImageReader::supportedMimeTypes();
    // Every type claimed must be one that Qt's readers decode here, image plugins included. The
    // loop after it checks the other way round: four common types must be among those claimed.
    for (const QString& type : types) EXPECT_TRUE(decoded.contains(type.toLatin1())) << type.toStdString();
    for (const char* common : {"image/bmp", "image/gif", "image/jpeg", "image/png"})
        EXPECT_TRUE(types.contains(QLatin1String(common))) << common;

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // Leaves the test at this point and marks it as skipped. The checks above have run by then, so
    // a check that does not need the validator belongs before this line.
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (scripts/install-deps.sh)";
    QProcess validate;
    // Merged, so that the single readAll() below sees whatever the validator prints on either
    // channel.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {file.fileName()});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0);
    // The validator can print remarks and still exit with 0, so its output has to be empty too.
    EXPECT_EQ(validate.readAll(), QByteArray()) << "desktop-file-validate has remarks";
}

}  // namespace
}  // namespace velior::test
