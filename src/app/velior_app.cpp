#include "app/velior_app.h"

#include <QFileInfo>
#include <QIcon>

#include "app/velior_dlg.h"
#include "write/writer_events.h"

namespace {

constexpr int kIconSizes[] = {16, 32, 48};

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
    setApplicationVersion(QStringLiteral(VELIOR_VERSION));
    setWindowIcon(ApplicationIcon());
    // Registered here, before any writer thread can post one.
    velior::WriterProgressEventType();
}

int CVeliorApp::InitInstance()
{
    CVeliorDlg window;
    window.exec();
    return 0;
}
