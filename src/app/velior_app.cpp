#include "app/velior_app.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <cstdio>

#include "app/command_line.h"
#include "app/velior_dlg.h"
#include "res/version.h"
#include "write/writer_events.h"

namespace {

constexpr int kIconSizes[] = {16, 32, 48};
constexpr int kExitUsage = 2;

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : kIconSizes) {
        icon.addFile(QStringLiteral(":/icons/%1x%1/velior.png").arg(size), QSize(size, size));
    }
    icon.addFile(QStringLiteral(":/icons/scalable/velior.svg"));
    return icon;
}

}  // namespace

CVeliorApp::CVeliorApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QString::fromLatin1(kSettingsKey));
    setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
    setApplicationVersion(QString::fromLatin1(velior::kVersion));
    // The program's language is Russian: Qt's own texts follow it, not the system's locale. Without
    // the translation installed they stay English, and everything else works as before.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTexts);
    setWindowIcon(ApplicationIcon());
    // Registered here, before any writer thread can post one.
    velior::WriterProgressEventType();
}

int CVeliorApp::InitInstance()
{
    const velior::WindowCommandLine line = velior::ParseWindowCommandLine(arguments().mid(1));
    if (line.action == velior::WindowCommandLine::USAGE_ERROR) {
        std::fprintf(stderr, "velior: %s\nСправка: velior --help\n", line.error.toUtf8().constData());
        return kExitUsage;
    }
    CVeliorDlg window;
    if (!line.picture.isEmpty()) {
        const velior::DecodeResult result = window.OpenPicture(line.picture);
        // The window shows no message for a picture it cannot use; the terminal, if any, is told.
        if (result != velior::PICTURE_DECODED)
            std::fprintf(stderr, "velior: %s\n",
                         velior::DescribeDecodeResult(result, line.picture).toUtf8().constData());
    }
    window.exec();
    return 0;
}
