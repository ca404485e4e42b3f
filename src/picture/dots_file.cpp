#include "picture/dots_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <system_error>

#include "platform/file_replace.h"
#include "platform/system_error_text.h"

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
        *error = QStringLiteral("не удалось подготовить изображение %1 x %2 для «%3»")
                     .arg(QString::number(width), QString::number(height), path);
        return false;
    }
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, isBlack(x, y) ? kBlackIndex : kWhiteIndex);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, format).write(image)) {
        *error = QStringLiteral("не удалось построить изображение для «%1»").arg(path);
        return false;
    }
    // Written beside its place and renamed over it: a link planted at the name is replaced, never followed.
    std::error_code failure;
    if (!ReplaceFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()),
                     failure)) {
        *error =
            QStringLiteral("не удалось записать «%1»: %2").arg(path, QString::fromStdString(SystemErrorText(failure)));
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
