// Takes screenshots of the Qt main window with a picture and of the write dialog, for a look by eye
// (tests/app/screenshots.sh runs it on a virtual display, at the scale factor it is given):
//   velior_screenshots_qt PICTURE FOLDER   writes FOLDER/main.png and FOLDER/write.png

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "app/save_ecr_logo_dlg.h"
#include "app/velior_dlg.h"
#include "picture/logo_area.h"
#include "write/write_offer.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fputs("usage: velior_screenshots_qt PICTURE FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));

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
    return write.grab().save(folder.filePath(QStringLiteral("write.png"))) ? 0 : 1;
}
