// Encoding a dots PNG with Qt's writer: a one-bit image whose colour table makes index 1 black,
// which is the packed dots' own layout.

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstring>

#include "picture/dots_png.h"

namespace velior {

std::optional<std::string> EncodeDotsPng(const PackedDots& dots)
{
    QImage image(dots.width, dots.height, QImage::Format_Mono);
    if (image.isNull()) return std::nullopt;
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < dots.height; ++y) std::memcpy(image.scanLine(y), dots.Row(y), dots.Stride());

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image)) return std::nullopt;
    return bytes.toStdString();
}

}  // namespace velior
