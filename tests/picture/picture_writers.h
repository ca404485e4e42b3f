#pragma once
// Writers for the picture files Qt cannot write, for decoding tests: a GIF with plain 8-bit LZW
// codes (a clear code often enough that the code size never grows) and an 8-bit RLE BMP, both from
// palette indices, row after row, and a palette of at most 128 colours; the start of a PNG whose
// header claims a size, with no real picture data; and chunks or segments added to files Qt wrote
// (an EXIF block in a JPEG, PNG or WebP, colour chunks in a PNG).

#include <QByteArray>
#include <QFile>
#include <QRgb>
#include <QString>
#include <vector>

#include "exif_bytes.h"

namespace velior::test {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indices;  // width * height
};

inline void PutLe16(QByteArray& out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

inline void PutLe32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every frame shares the first frame's size and the palette.
inline QByteArray GifBytes(const std::vector<IndexedPicture>& frames)
{
    constexpr int kCodeBits = 7;  // 128 palette entries: codes are 8 bits wide from the start
    constexpr auto kClear = static_cast<char>(1 << kCodeBits);
    constexpr auto kEnd = static_cast<char>((1 << kCodeBits) + 1);
    constexpr int kLiteralsPerClear = 100;  // far below the 126 entries that would widen the codes
    const IndexedPicture& first = frames.front();
    QByteArray out("GIF89a");
    PutLe16(out, first.width);
    PutLe16(out, first.height);
    out.append(static_cast<char>(0xF6));  // global palette of 2^(6+1) entries
    out.append(2, '\0');
    for (int i = 0; i < (1 << kCodeBits); ++i) {
        const QRgb c = i < static_cast<int>(first.palette.size()) ? first.palette[i] : 0;
        out.append(static_cast<char>(qRed(c))).append(static_cast<char>(qGreen(c))).append(static_cast<char>(qBlue(c)));
    }
    for (const IndexedPicture& frame : frames) {
        out.append(',');
        PutLe16(out, 0);
        PutLe16(out, 0);
        PutLe16(out, frame.width);
        PutLe16(out, frame.height);
        out.append('\0');
        out.append(static_cast<char>(kCodeBits));
        QByteArray codes(1, kClear);
        for (std::size_t i = 0; i < frame.indices.size(); ++i) {
            if (i > 0 && i % kLiteralsPerClear == 0) codes.append(kClear);
            codes.append(static_cast<char>(frame.indices[i]));
        }
        codes.append(kEnd);
        for (qsizetype at = 0; at < codes.size(); at += 255) {
            const QByteArray block = codes.mid(at, 255);
            out.append(static_cast<char>(block.size())).append(block);
        }
        out.append('\0');
    }
    out.append(';');
    return out;
}

inline void PutBe32(QByteArray& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.append(static_cast<char>((value >> shift) & 0xFF));
}

inline std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray PngChunkWithCheck(const char* type, const QByteArray& data)
{
    QByteArray out;
    PutBe32(out, static_cast<std::uint32_t>(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out.append(typed);
    PutBe32(out, Crc32(typed));
    return out;
}

inline QByteArray ToByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The chunks go right after the header chunk (8 bytes of signature, 25 of IHDR).
inline QByteArray PngWithChunks(const QByteArray& png, const QByteArray& chunks)
{
    constexpr qsizetype kAfterHeader = 8 + 25;
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader);
}

// The EXIF segment goes after the JFIF segment that starts the file, or right after the start.
inline QByteArray JpegWithExif(const QByteArray& jpeg, const Bytes& tiff)
{
    qsizetype at = 2;
    if (static_cast<std::uint8_t>(jpeg[3]) == 0xE0)
        at += 2 + (static_cast<std::uint8_t>(jpeg[4]) << 8 | static_cast<std::uint8_t>(jpeg[5]));
    return jpeg.left(at) + ToByteArray(ExifApp1(tiff)) + jpeg.mid(at);
}

// A simple WebP made extended: a VP8X chunk that announces EXIF, the image, then the EXIF chunk.
inline QByteArray WebpWithExif(const QByteArray& webp, int width, int height, const Bytes& tiff)
{
    constexpr std::uint8_t kExifFlag = 0x08;
    Bytes header{kExifFlag, 0, 0, 0};
    PutNumber(header, static_cast<std::uint32_t>(width - 1), 3, false);
    PutNumber(header, static_cast<std::uint32_t>(height - 1), 3, false);
    const QByteArray chunks =
        ToByteArray(RiffChunk("VP8X", header)) + webp.mid(12) + ToByteArray(RiffChunk("EXIF", tiff));
    QByteArray out("RIFF");
    PutLe32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WEBP" + chunks;
}

inline QByteArray PngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    QByteArray header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits a channel, RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunkWithCheck("IHDR", header) +
           PngChunkWithCheck("IDAT", QByteArray("\x78\x01\x00\x00", 4)) + PngChunkWithCheck("IEND", {});
}

inline QByteArray Rle8BmpBytes(const IndexedPicture& picture)
{
    QByteArray data;
    for (int y = picture.height - 1; y >= 0; --y) {  // bottom row first
        const std::uint8_t* row = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
        for (int x = 0; x < picture.width;) {
            int run = 1;
            while (x + run < picture.width && run < 255 && row[x + run] == row[x]) ++run;
            data.append(static_cast<char>(run)).append(static_cast<char>(row[x]));
            x += run;
        }
        data.append(2, '\0');  // end of line
    }
    data.append('\0').append('\1');  // end of bitmap
    constexpr std::uint32_t kHeaders = 14 + 40;
    const auto paletteBytes = static_cast<std::uint32_t>(4 * picture.palette.size());
    QByteArray out("BM");
    PutLe32(out, kHeaders + paletteBytes + static_cast<std::uint32_t>(data.size()));
    PutLe32(out, 0);
    PutLe32(out, kHeaders + paletteBytes);
    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(picture.width));
    PutLe32(out, static_cast<std::uint32_t>(picture.height));
    PutLe16(out, 1);  // planes
    PutLe16(out, 8);  // bits per pixel
    PutLe32(out, 1);  // RLE8
    PutLe32(out, static_cast<std::uint32_t>(data.size()));
    PutLe32(out, 2835);  // 72 dpi
    PutLe32(out, 2835);
    PutLe32(out, static_cast<std::uint32_t>(picture.palette.size()));
    PutLe32(out, 0);
    for (QRgb c : picture.palette) {
        out.append(static_cast<char>(qBlue(c))).append(static_cast<char>(qGreen(c))).append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    return out.append(data);
}

}  // namespace velior::test
