/*
 * Saves dots as a picture file in three steps: the name's ending picks the format, the dots are
 * packed eight to a byte, and the encoded file is built whole in memory before the disk is
 * touched. The encoders share one packed form, with a set bit for black, and differ in headers,
 * bit sense and row order. Each failure returns early with its own message, so nothing is written
 * unless encoding succeeded.
 */
#include "picture/dots_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <system_error>

#include "lang/fill.h"
#include "lang/translate.h"
#include "picture/dots_png.h"
#include "platform/file_replace.h"
#include "platform/system_error_text.h"

namespace velior {
namespace {

enum class DotsFormat { NONE, PNG, BMP, PBM };

// The ending must be given in lower case, since only the text's side is lowered. The size test
// comes first because the iterator would otherwise start before the text. tolower needs the
// unsigned char cast: bytes of a UTF-8 name may be negative as char.
bool EndsWithIgnoringCase(const std::string& text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

DotsFormat FormatOf(const std::string& path)
{
    if (EndsWithIgnoringCase(path, ".png")) return DotsFormat::PNG;
    if (EndsWithIgnoringCase(path, ".bmp")) return DotsFormat::BMP;
    if (EndsWithIgnoringCase(path, ".pbm")) return DotsFormat::PBM;
    return DotsFormat::NONE;
}

// Calls isBlack once for each dot, row by row. Width and height must be positive, which SaveDots
// checks beforehand.
PackedDots Pack(int width, int height, const std::function<bool(int x, int y)>& isBlack)
{
    PackedDots dots{width, height, {}};
    dots.bits.assign(dots.Stride() * static_cast<std::size_t>(height), 0);
    // The leftmost dot takes the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1 of its row.
    // Bits not set here stay 0, the unused ones at a row's end included.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isBlack(x, y))
                dots.bits[static_cast<std::size_t>(y) * dots.Stride() + static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (x % 8));
    return dots;
}

// Binary PBM (P4): its data is the packed dots as they are.
std::string EncodePbm(const PackedDots& dots)
{
    // A single newline must end the header, as the pixel bytes start right after it.
    std::string bytes = "P4\n" + std::to_string(dots.width) + " " + std::to_string(dots.height) + "\n";
    bytes.append(dots.bits.begin(), dots.bits.end());
    return bytes;
}

// Little-endian fields of a BMP's headers.
void Put16(std::string& bytes, std::uint16_t value)
{
    // Low byte first whatever the machine's own order: 3780 (0x0EC4) goes out as C4 0E.
    bytes += static_cast<char>(value & 0xFFu);
    bytes += static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, std::uint32_t value)
{
    Put16(bytes, static_cast<std::uint16_t>(value & 0xFFFFu));
    Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// A one-bit BMP as Windows' own tools write it: a two-colour table with black first, so a set bit
// is white (the packed dots' opposite), and rows from the bottom up, each padded to four bytes.
std::string EncodeBmp(const PackedDots& dots)
{
    constexpr std::uint32_t kFileHeaderBytes = 14, kInfoHeaderBytes = 40, kColourTableBytes = 2 * 4;
    constexpr std::uint32_t kPixelsStart = kFileHeaderBytes + kInfoHeaderBytes + kColourTableBytes;
    constexpr std::uint32_t kPixelsPerMetre = 3780;  // 96 dots an inch, Windows' default
    // Rounds up to a multiple of four: a stride of 25 gives 28, one of 24 stays 24.
    const auto rowBytes = static_cast<std::uint32_t>((dots.Stride() + 3) / 4 * 4);
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(dots.height);

    std::string bytes = "BM";
    // The whole file's size: 200 rows of 24 bytes give 62 + 4800 = 4862.
    Put32(bytes, kPixelsStart + pixelBytes);
    Put32(bytes, 0);  // reserved
    Put32(bytes, kPixelsStart);
    Put32(bytes, kInfoHeaderBytes);
    Put32(bytes, static_cast<std::uint32_t>(dots.width));
    Put32(bytes, static_cast<std::uint32_t>(dots.height));  // positive: bottom row first
    Put16(bytes, 1);                                        // planes
    Put16(bytes, 1);                                        // bits a pixel
    Put32(bytes, 0);                                        // uncompressed
    Put32(bytes, pixelBytes);
    Put32(bytes, kPixelsPerMetre);
    Put32(bytes, kPixelsPerMetre);
    Put32(bytes, 2);  // colours used
    Put32(bytes, 2);  // colours that matter
    Put32(bytes, 0x00000000u);  // black
    Put32(bytes, 0x00FFFFFFu);  // white
    for (int y = dots.height - 1; y >= 0; --y) {
        const std::uint8_t* row = dots.Row(y);
        std::string padded(rowBytes, '\0');
        // The complement is computed as an int and cut back to one byte. It also turns the unused
        // bits of the last byte to 1, which does no harm as readers stop at the width; the bytes
        // added for alignment stay 0.
        for (std::size_t i = 0; i < dots.Stride(); ++i) padded[i] = static_cast<char>(~row[i]);
        bytes += padded;
    }
    return bytes;
}

}  // namespace

bool HasDotsFileExtension(const std::string& path)
{
    return FormatOf(path) != DotsFormat::NONE;
}

// error must not be null; it is left untouched on success.
bool SaveDots(const std::string& path, int width, int height, const std::function<bool(int x, int y)>& isBlack,
              std::string* error)
{
    const DotsFormat format = FormatOf(path);
    if (format == DotsFormat::NONE) {
        *error = Fill(Tr("имя файла «%1» должно оканчиваться на .png, .bmp или .pbm"), {path});
        return false;
    }
    // Checked before packing, where a negative size would turn into a huge unsigned one.
    if (width <= 0 || height <= 0) {
        *error = Fill(Tr("не удалось подготовить изображение %1 x %2 для «%3»"),
                      {std::to_string(width), std::to_string(height), path});
        return false;
    }
    const PackedDots dots = Pack(width, height, isBlack);
    // NONE has already returned, so the last branch means PBM. Only the PNG encoder can leave this
    // empty; the other two return plain strings.
    const std::optional<std::string> bytes = format == DotsFormat::PNG   ? EncodeDotsPng(dots)
                                             : format == DotsFormat::BMP ? EncodeBmp(dots)
                                                                         : EncodePbm(dots);
    if (!bytes) {
        *error = Fill(Tr("не удалось построить изображение для «%1»"), {path});
        return false;
    }
    // Written beside its place and renamed over it: a link planted at the name is replaced, never followed.
    std::error_code failure;
    if (!ReplaceFile(path, *bytes, failure)) {
        *error = Fill(Tr("не удалось записать «%1»: %2"), {path, SystemErrorText(failure)});
        return false;
    }
    return true;
}

bool SaveDots(const std::string& path, const LogoArea& area, std::string* error)
{
    // Takes the full area whatever its display size. Capturing area by reference is enough, since
    // the dots are read before the call returns.
    return SaveDots(
        path, kLogoAreaWidth, kLogoAreaHeight, [&](int x, int y) { return area.IsBlack(x, y); }, error);
}

}  // namespace velior
