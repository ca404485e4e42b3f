// Takes screenshots of the Qt main window with a picture, of the write dialog, and of the main
// window with a photo-like scene in each halftone method, for a look by eye (tests/app/screenshots.sh
// runs it on a virtual display, at the scale factor it is given):
//   velior_screenshots_qt PICTURE FOLDER   writes FOLDER/main.png, FOLDER/write.png and
//                                          FOLDER/halftone-METHOD.png (METHOD: none, fs, ...)

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "app/save_ecr_logo_dlg.h"
#include "app/velior_dlg.h"
#include "picture/halftone_names.h"
#include "picture/logo_area.h"
#include "support/scene_picture.h"
#include "write/write_offer.h"

namespace {

constexpr int kSceneWidth = 640;
constexpr int kSceneHeight = 480;

bool Shoot(QWidget& widget, const QString& path)
{
    QTest::qWait(200);
    return widget.grab().save(path);
}

}  // namespace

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
    if (!Shoot(window, folder.filePath(QStringLiteral("main.png")))) return 1;

    // The scene as a file, opened as a chosen picture is.
    const QTemporaryDir scratch;
    const QString scenePath = scratch.filePath(QStringLiteral("scene.png"));
    const velior::Raster scene = velior::test::ScenePicture(kSceneWidth, kSceneHeight);
    const QImage sceneImage(reinterpret_cast<const uchar*>(scene.Row(0)), scene.Width(), scene.Height(),
                            static_cast<qsizetype>(scene.Stride()), QImage::Format_RGB32);
    if (!sceneImage.save(scenePath) || window.OpenPicture(scenePath) != velior::PICTURE_DECODED) return 1;
    auto* halftones = window.findChild<QComboBox*>(QStringLiteral("halftoneList"));
    for (std::size_t method = 0; method < velior::kHalftoneNames.size(); ++method) {
        halftones->setCurrentIndex(static_cast<int>(method));
        const QString name =
            QStringLiteral("halftone-%1.png")
                .arg(QString::fromLatin1(velior::kHalftoneNames[method].option.data(),
                                         static_cast<qsizetype>(velior::kHalftoneNames[method].option.size())));
        if (!Shoot(window, folder.filePath(name))) return 1;
    }

    CSaveECRLogoDlg write(velior::OfferWrite(velior::LogoArea(velior::kLogoAreaWidth, 20), velior::EcrModel::QS480A,
                                             velior::LogoPlacement::BETWEEN_RECEIPTS),
                          &window);
    write.show();
    if (!QTest::qWaitForWindowExposed(&write)) return 1;
    return Shoot(write, folder.filePath(QStringLiteral("write.png"))) ? 0 : 1;
}
