#include "picture/picture_file.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <cstring>
#include <memory>

#include "picture/exif_orientation.h"
#include "picture/file_end.h"
#include "platform/picture_memory.h"
#include "platform/quiet_stderr.h"

namespace velior {
namespace {

constexpr qint64 kBytesPerPixel = 4;
constexpr qint64 kBytesPerMegabyte = 1024 * 1024;

// The file read apart from the reader, so that the check leaves the reader's position alone.
bool FileIsCutShort(const QString& path, const QByteArray& format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    return IsCutShort(format.toStdString(), [&file](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
        if (!file.seek(static_cast<qint64>(offset))) return std::size_t{0};
        const qint64 got = file.read(reinterpret_cast<char*>(buffer), static_cast<qint64>(count));
        return got > 0 ? static_cast<std::size_t>(got) : std::size_t{0};
    });
}

struct PictureBlock {
    void* memory;
    std::size_t bytes;
};

void ReleasePictureBlock(void* info)
{
    auto* block = static_cast<PictureBlock*>(info);
    FreePictureMemory(block->memory, block->bytes);
    delete block;
}

// An image of the size and format the reader announced, on picture memory, for the reader to
// decode into. A null image (the reader then allocates as usual) when the picture is small or the
// memory cannot be had; a reader that does not take the offered image leaves it untouched.
QImage ImageForReader(const QSize& size, QImage::Format format)
{
    if (!size.isValid() || format == QImage::Format_Invalid) return {};
    const QPixelFormat pixel = QImage::toPixelFormat(format);
    const qsizetype bytesPerLine = (static_cast<qsizetype>(size.width()) * pixel.bitsPerPixel() + 31) / 32 * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    if (bytes < kLargePictureBytes) return {};
    void* memory = AllocatePictureMemory(bytes);
    if (memory == nullptr) return {};
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format, ReleasePictureBlock,
                  new PictureBlock{memory, bytes});
}

// Most programs tag an sRGB picture not by name but by sRGB's primaries with a plain gamma of 2.2
// (PNG's gAMA and cHRM chunks). Converting such a picture "from sRGB to sRGB" through the 2.2 curve
// would only move its dark greys, so a space with sRGB's primaries and sRGB's curve or gamma 2.2
// counts as sRGB. Only other spaces (Display P3, Adobe RGB, a camera's profile, linear) convert.
bool IsSrgbEquivalent(const QColorSpace& space)
{
    constexpr float kGamma = 2.2f;
    constexpr float kGammaTolerance = 0.01f;
    if (space.withTransferFunction(QColorSpace::TransferFunction::SRgb) != QColorSpace(QColorSpace::SRgb)) return false;
    return space.transferFunction() == QColorSpace::TransferFunction::SRgb ||
           (space.transferFunction() == QColorSpace::TransferFunction::Gamma &&
            std::abs(space.gamma() - kGamma) < kGammaTolerance);
}

// Brings the image to straight ARGB (or RGB32, the same layout with opaque alpha) in sRGB and
// returns the picture that wraps it. Colour conversion comes first, in the image's own depth.
// Formats of 32 bits and more are converted row by row into the front of their own buffer,
// because Qt would allocate a second full-size image for the wider ones.
Raster ToRaster(QImage image)
{
    const QColorSpace colorSpace = image.colorSpace();
    if (colorSpace.isValid() && !IsSrgbEquivalent(colorSpace)) image.convertToColorSpace(QColorSpace::SRgb);

    const int width = image.width();
    const int height = image.height();
    qsizetype stride = image.bytesPerLine();
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32) {
        if (image.depth() < 32) {
            image.convertTo(QImage::Format_ARGB32);
            stride = image.bytesPerLine();
        } else {
            uchar* bits = image.bits();
            const qsizetype packed = kBytesPerPixel * width;
            for (int y = 0; y < height; ++y) {
                // Row y lands at y * packed, which never passes the start of source row y + 1.
                const QImage row =
                    QImage(bits + y * stride, width, 1, stride, format).convertToFormat(QImage::Format_ARGB32);
                std::memmove(bits + y * packed, row.constBits(), static_cast<std::size_t>(packed));
            }
            stride = packed;
        }
    }
    auto owner = std::make_shared<const QImage>(std::move(image));
    return Raster(owner, reinterpret_cast<const Argb*>(owner->constBits()), width, height, stride);
}

}  // namespace

DecodedPicture DecodePicture(const QString& path)
{
    QImageReader::setAllocationLimit(kMaxPictureMegabytes);

    const QFileInfo info(path);
    if (!info.exists()) return {PICTURE_MISSING, {}};
    // Only regular files: opening a pipe would wait for a writer, and a device is no picture.
    if (!info.isFile()) return {PICTURE_UNREADABLE, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {PICTURE_UNREADABLE, {}};
    if (file.size() == 0) return {PICTURE_EMPTY, {}};

    const QuietStderr quiet;  // the readers' own lines: a refusal gets its reason in Russian
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The orientation is applied when the logo samples the picture (never by turning a full-size
    // copy), and read by our own parser, which knows it in more formats than Qt's readers.
    reader.setAutoTransform(false);
    if (!reader.canRead()) return {PICTURE_NOT_PICTURE, {}};
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (size.isValid() &&
        static_cast<qint64>(size.width()) * size.height() * kBytesPerPixel > kMaxPictureMegabytes * kBytesPerMegabyte)
        return {PICTURE_TOO_LARGE, {}};

    // Before decoding: a reader may fill in what is missing and call the picture whole.
    if (FileIsCutShort(path, format)) return {PICTURE_DAMAGED, {}};

    QImage image = ImageForReader(size, reader.imageFormat());
    if (!reader.read(&image) || image.isNull()) return {PICTURE_DAMAGED, {}};
    const Orientation orientation = ReadExifOrientation(std::filesystem::path(QFile::encodeName(path).toStdString()));
    return {PICTURE_DECODED, ToRaster(std::move(image)).Oriented(orientation)};
}

QString DescribeDecodeResult(DecodeResult result, const QString& path)
{
    switch (result) {
        case PICTURE_DECODED:
            return QStringLiteral("изображение «%1» прочитано").arg(path);
        case PICTURE_MISSING:
            return QStringLiteral("файл «%1» не найден").arg(path);
        case PICTURE_UNREADABLE:
            if (QFileInfo(path).isDir()) return QStringLiteral("«%1» — это каталог, а не файл изображения").arg(path);
            if (!QFileInfo(path).isFile()) return QStringLiteral("«%1» — не обычный файл").arg(path);
            return QStringLiteral("нет доступа к файлу «%1»").arg(path);
        case PICTURE_EMPTY:
            return QStringLiteral("файл «%1» пуст").arg(path);
        case PICTURE_NOT_PICTURE:
            return QStringLiteral("файл «%1» не является изображением известного формата").arg(path);
        case PICTURE_DAMAGED:
            return QStringLiteral("изображение «%1» повреждено или обрезано").arg(path);
        case PICTURE_TOO_LARGE:
            // Both markers in one step: a name holding "%1" must not take the number.
            return QStringLiteral("изображение «%1» слишком велико (больше %2 мегапикселей)")
                .arg(path, QString::number(kMaxPictureMegabytes * kBytesPerMegabyte / kBytesPerPixel / 1000000));
    }
    return {};
}

}  // namespace velior
