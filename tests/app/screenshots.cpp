// Takes screenshots of the Qt main window with a picture, of the write dialog and of the message of a
// write that failed (into a silent simulated register on COM1, its journal under FOLDER/state), for
// a look by eye (tests/app/screenshots.sh runs it on a virtual display, at the scale factor it is given):
//   velior_screenshots_qt PICTURE FOLDER   writes FOLDER/main.png, write.png and write-failed.png

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/save_ecr_logo_dlg.h"
#include "app/velior_dlg.h"
#include "picture/logo_area.h"
#include "sim/simulated_register.h"
#include "write/write_offer.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: velior_screenshots_qt PICTURE FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    velior::sim::SimulatorOptions silent;
    silent.faults.silent = true;
    velior::sim::SimulatedRegister simulated(silent);
    if (!simulated.Start()) return 1;
    qputenv("VELIOR_COM1", QByteArray::fromStdString(simulated.DevicePath()));
    qputenv("XDG_STATE_HOME", folder.filePath(QStringLiteral("state")).toLocal8Bit());

    CVeliorDlg window;
    if (window.OpenPicture(QString::fromLocal8Bit(argv[1])) != velior::PICTURE_DECODED) return 1;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QTest::qWait(200);
    if (!window.grab().save(folder.filePath(QStringLiteral("main.png")))) return 1;

    CSaveECRLogoDlg write(velior::OfferWrite(velior::LogoArea(velior::kLogoAreaWidth, 20), velior::EcrModel::QS480A,
                                             velior::LogoPlacement::BETWEEN_RECEIPTS),
                          &window);
    write.show();
    if (!QTest::qWaitForWindowExposed(&write)) return 1;
    QTest::qWait(200);
    if (!write.grab().save(folder.filePath(QStringLiteral("write.png")))) return 1;

    // The write times out (3 s without an answer); its message box is taken while it is shown.
    bool failedShot = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        QTest::qWait(200);
        failedShot = box->grab().save(folder.filePath(QStringLiteral("write-failed.png")));
        box->accept();
        poll.stop();
    });
    poll.start(100);
    write.findChild<QPushButton*>(QStringLiteral("writeButton"))->click();
    return QTest::qWaitFor([&] { return !poll.isActive(); }, 15000) && failedShot ? 0 : 1;
}
