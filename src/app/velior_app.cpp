#include "app/velior_app.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "app/qt_language.h"
#include "app/velior_dlg.h"
#include "app/writer_events.h"
#include "res/version.h"
#include "settings/platform_settings.h"
#include "window/main_window_command_line.h"
#include "window/window_language.h"

namespace {

constexpr int kIconSizes[] = {16, 32, 48};
constexpr int kExitUsage = 2;

// Read by Qt's own PNG reader alone: a reader allowed to detect formats asks every picture-format
// plugin installed, loading them all, which made the first paint half as slow again. The plugins
// are loaded when the first picture is opened.
QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : kIconSizes) {
        QImageReader reader(QStringLiteral(":/icons/%1x%1/velior.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace

CVeliorApp::CVeliorApp(int& argc, char** argv) : QApplication(argc, argv), argumentCount(argc), systemArguments(argv)
{
    setOrganizationName(QString::fromLatin1(kSettingsKey));
    setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
    setApplicationVersion(QString::fromLatin1(velior::kVersion));
    // The icon's pictures are decoded at the event loop's first turn, once the first window is on its
    // way to the screen and while the display maps it: its first paint does not wait for them.
    QTimer::singleShot(0, this, [this] { setWindowIcon(ApplicationIcon()); });
    // Registered here, before any writer thread can post one.
    velior::WriterProgressEventType();
    WaitForFontConfiguration();
}

int CVeliorApp::InitInstance()
{
    velior::PlatformSettings settings(velior::UserLayer::REMEMBERED);
    velior::FollowLanguageInQt(velior::StartInRememberedLanguage(settings.Layered()));
    // The system's bytes, past Qt's own options: a name that is not UTF-8 opens as it is.
    const velior::WindowCommandLine line =
        velior::ParseWindowCommandLine({systemArguments + 1, systemArguments + argumentCount});
    if (line.action == velior::WindowCommandLine::USAGE_ERROR) {
        std::fprintf(stderr, "velior: %s\n%s\n", line.error.c_str(), velior::Tr(velior::kWindowHelpHint));
        return kExitUsage;
    }
    velior::WindowServices services;
    services.settings = &settings.Layered();
    CVeliorDlg window(nullptr, services);
    if (!line.picture.empty()) {
        const std::string& picture = line.picture;
        const velior::DecodeOutcome outcome = window.OpenStartPicture(picture);
        // The window names a picture it cannot use; a terminal, if any, is told as well.
        if (outcome.result != velior::PICTURE_DECODED)
            std::fprintf(stderr, "velior: %s\n", velior::DescribeDecodeResult(outcome, picture).c_str());
    }
    window.exec();
    return systemEnd.EndedBy() != 0 ? 128 + systemEnd.EndedBy() : 0;
}
