#include "picture/dots_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace velior {
namespace {

constexpr int kWhiteIndex = 0;
constexpr int kBlackIndex = 1;

QByteArray FormatOf(const QString& path)
{
    if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) return "png";
    if (path.endsWith(QStringLiteral(".pbm"), Qt::CaseInsensitive)) return "pbm";
    return {};
}

}  // namespace

bool HasDotsFileExtension(const QString& path)
{
    return !FormatOf(path).isEmpty();
}

bool SaveDots(const QString& path, int width, int height, const std::function<bool(int x, int y)>& isBlack,
              QString* error)
{
    const QByteArray format = FormatOf(path);
    if (format.isEmpty()) {
        *error = QStringLiteral("имя файла «%1» должно оканчиваться на .png или .pbm").arg(path);
        return false;
    }
    QImage image(width, height, QImage::Format_Mono);
    if (image.isNull()) {
        *error = QStringLiteral("не удалось подготовить изображение %1 x %2 для «%3»").arg(width).arg(height).arg(path);
        return false;
    }
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, isBlack(x, y) ? kBlackIndex : kWhiteIndex);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("не удалось создать файл «%1»: %2").arg(path, file.errorString());
        return false;
    }
    QImageWriter writer(&file, format);
    if (!writer.write(image)) {
        *error = QStringLiteral("не удалось записать «%1»: %2").arg(path, writer.errorString());
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("не удалось записать «%1»: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool SaveDots(const QString& path, const LogoArea& area, QString* error)
{
    return SaveDots(
        path, kLogoAreaWidth, kLogoAreaHeight, [&](int x, int y) { return area.IsBlack(x, y); }, error);
}

}  // namespace velior
