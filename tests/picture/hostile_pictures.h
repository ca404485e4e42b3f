#pragma once
// Hostile picture files for the tests and the benchmark of the limits: decompression bombs and
// giant files, each refused before it is decoded or read through. They are small on disk however
// large they claim or measure to be: hand-built headers, sparse files, one deflate stream. Plain
// C++, so that the same files are made on Linux and, for WIC, under Wine.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/picture_file.h"

namespace velior::test {

struct HostilePicture {
    const char* name;
    const char* fileName;
    std::string start;        // the file's first bytes
    std::uint64_t size = 0;   // the file's size when larger than its start: the rest a sparse hole
    DecodeResult refused;     // what every decoder says
    const char* says;         // in the message
    bool svg = false;         // only the Qt readers take SVG: WIC finds no picture in it
};

namespace hostile {

inline void Be16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}
inline void Be32(std::string& out, std::uint32_t v)
{
    Be16(out, v >> 16);
    Be16(out, v & 0xFFFF);
}
inline void Le16(std::string& out, std::uint32_t v)
{
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
}
inline void Le32(std::string& out, std::uint32_t v)
{
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

inline std::uint32_t Crc32(const std::string& bytes, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    crc = ~crc;
    for (const char byte : bytes) crc = kTable[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// A deflate block with the fixed codes: bits go in from the lowest, each code from its highest bit.
class FixedDeflate {
public:
    FixedDeflate() { Bits(0b011, 3); }  // the last block, fixed codes
    void Literal(std::uint8_t value)
    {
        if (value < 144)
            Code(0x30u + value, 8);
        else
            Code(0x190u + value - 144u, 9);
    }
    void Repeat258()  // length 258 (code 285), distance 1 (code 0)
    {
        Code(0xC5, 8);
        Code(0, 5);
    }
    std::string Finish()
    {
        Code(0, 7);  // the end of the block
        if (used != 0) out += static_cast<char>(pending);
        return out;
    }

private:
    void Bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    }
    void Code(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    void Bit(std::uint32_t bit)
    {
        pending |= static_cast<std::uint8_t>(bit << used);
        if (++used == 8) {
            out += static_cast<char>(pending);
            pending = 0;
            used = 0;
        }
    }
    std::string out;
    std::uint8_t pending = 0;
    int used = 0;
};

// Colour with alpha, at 8 or 16 bits a channel.
inline std::string PngStart(std::uint32_t width, std::uint32_t height, char bits = 8)
{
    std::string ihdr = "IHDR";
    Be32(ihdr, width);
    Be32(ihdr, height);
    ihdr += bits;
    ihdr += std::string("\x06\x00\x00\x00", 4);
    std::string out("\x89PNG\r\n\x1a\n", 8);
    Be32(out, 13);
    out += ihdr;
    Be32(out, Crc32(ihdr));
    return out;
}

// A frame header (progressive when asked, CMYK: four components) and the start of a scan.
inline std::string JpegStart(std::uint32_t width, std::uint32_t height, bool progressive)
{
    std::string out("\xFF\xD8\xFF", 3);
    out += progressive ? '\xC2' : '\xC0';
    Be16(out, 8 + 3 * 4);
    out += '\x08';
    Be16(out, height);
    Be16(out, width);
    out += '\x04';
    for (char id = 1; id <= 4; ++id) out += std::string{id, '\x11', '\x00'};
    out += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    return out;
}

// A whole JPEG of a few bytes: the start above, a stretch of entropy-coded data and the end
// marker, so that its structure is complete and only its size can refuse it.
inline std::string JpegWhole(std::uint32_t width, std::uint32_t height, bool progressive)
{
    return JpegStart(width, height, progressive) + std::string(3000, '\0') + "\xFF\xD9";
}

inline std::string GifStart(std::uint32_t width, std::uint32_t height)
{
    std::string out = "GIF89a";
    Le16(out, width);
    Le16(out, height);
    out += std::string("\x00\x00\x00", 3);
    return out;
}

inline std::string BmpStart(std::uint32_t width, std::uint32_t height)
{
    std::string out = "BM";
    Le32(out, 0);
    Le32(out, 0);
    Le32(out, 54);
    Le32(out, 40);
    Le32(out, width);
    Le32(out, height);
    Le16(out, 1);
    Le16(out, 24);
    out.append(24, '\0');
    return out;
}

inline std::string TiffStart(std::uint32_t width, std::uint32_t height)
{
    std::string out("II*\0", 4);
    Le32(out, 8);
    const std::uint32_t entries[][3] = {
        {256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1}, {273, 4, 256}, {277, 3, 1},
        {278, 4, height}, {279, 4, width * height},
    };
    Le16(out, static_cast<std::uint32_t>(std::size(entries)));
    for (const auto& entry : entries) {
        Le16(out, entry[0]);
        Le16(out, entry[1]);
        Le32(out, 1);
        Le32(out, entry[2]);
    }
    Le32(out, 0);
    return out;
}

// An SVGZ whose text inflates to 128 MB of white space inside the document: 840 KB of gzip.
inline std::string SvgzBomb()
{
    constexpr std::size_t kRepeats = (std::size_t{128} << 20) / 258;
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"200\"> ";
    const std::string tail = "</svg>";
    FixedDeflate deflate;
    for (const char c : head) deflate.Literal(static_cast<std::uint8_t>(c));
    for (std::size_t i = 0; i < kRepeats; ++i) deflate.Repeat258();
    for (const char c : tail) deflate.Literal(static_cast<std::uint8_t>(c));
    std::uint32_t crc = Crc32(head);
    const std::string spaces(258 * 4096, ' ');
    std::size_t left = kRepeats * 258;
    for (; left >= spaces.size(); left -= spaces.size()) crc = Crc32(spaces, crc);
    crc = Crc32(tail, Crc32(spaces.substr(0, left), crc));
    std::string out("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += deflate.Finish();
    Le32(out, crc);
    Le32(out, static_cast<std::uint32_t>(head.size() + kRepeats * 258 + tail.size()));
    return out;
}

}  // namespace hostile

inline std::vector<HostilePicture> HostilePictures()
{
    using namespace hostile;
    constexpr std::uint64_t kGigabyte = std::uint64_t{1} << 30;
    const char* tooLarge = "16384 x 16384 точек, это 268,4 Мп, а можно не больше 150 Мп";
    return {
        {"PNG, 16384 x 16384", "bomb.png", PngStart(16384, 16384), 0, PICTURE_TOO_LARGE, tooLarge},
        {"PNG, 16-bit colour, 11600 x 11600", "deep.png", PngStart(11600, 11600, 16), 0, PICTURE_TOO_LARGE,
         "11600 x 11600 точек, для чтения нужно"},
        {"PNG, 0xFFFFFFFF x 0xFFFFFFFF", "huge.png", PngStart(0xFFFFFFFF, 0xFFFFFFFF), 0, PICTURE_TOO_LARGE,
         "4294967295 x 4294967295 точек"},
        {"progressive CMYK JPEG, 16384 x 16384", "bomb.jpg", JpegStart(16384, 16384, true), 0, PICTURE_TOO_LARGE,
         tooLarge},
        {"progressive CMYK JPEG, 12000 x 12000, 3 KB", "coefficients.jpg",
         JpegWhole(12000, 12000, true), 0, PICTURE_TOO_LARGE,
         "12000 x 12000 точек, для чтения нужно 1648 МБ памяти, а можно не больше 768 МБ"},
        {"GIF, 65535 x 65535", "bomb.gif", GifStart(65535, 65535), 0, PICTURE_TOO_LARGE, "65535 x 65535 точек"},
        {"BMP, 16384 x 16384", "bomb.bmp", BmpStart(16384, 16384), 0, PICTURE_TOO_LARGE, tooLarge},
        {"TIFF, 16384 x 16384", "bomb.tif", TiffStart(16384, 16384), 0, PICTURE_TOO_LARGE, tooLarge},
        {"SVG, 16384 x 16384", "bomb.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16384\" height=\"16384\"/>", 0, PICTURE_TOO_LARGE,
         tooLarge, true},
        {"SVGZ inflating to 128 MB", "bomb.svgz", SvgzBomb(), 0, PICTURE_TEXT_TOO_LARGE, "длиннее предела в 16 МБ",
         true},
        {"3 GB PNG, sparse", "giant.png", PngStart(1000, 1000), 3 * kGigabyte, PICTURE_FILE_TOO_LARGE,
         "3,0 ГБ, а файл изображения может занимать не больше 2 ГБ"},
        {"20 GB JPEG, sparse", "giant.jpg", JpegStart(1000, 1000, false), 20 * kGigabyte, PICTURE_FILE_TOO_LARGE,
         "20,0 ГБ"},
        {"1.9 GB JPEG of zeros after its scan, sparse", "zeros.jpg", JpegStart(1000, 1000, false),
         kGigabyte * 19 / 10, PICTURE_DAMAGED, "повреждено или обрезано"},
        {"1.9 GB PNG of zeros after its header, sparse", "zeros.png", PngStart(1000, 1000), kGigabyte * 19 / 10,
         PICTURE_DAMAGED, "повреждено или обрезано"},
        {"1.9 GB of zeros named .xbm, sparse", "zeros.xbm", std::string(16, '\0'), kGigabyte * 19 / 10,
         PICTURE_NOT_PICTURE, "не является изображением известного формата"},
    };
}

// Writes the file into folder; its path, empty when it could not be made.
inline std::filesystem::path MakeHostilePicture(const HostilePicture& picture, const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / picture.fileName;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(picture.start.data(), static_cast<std::streamsize>(picture.start.size()));
    // The file's last byte written past the start leaves a hole: the file is sparse. (The 32-bit
    // mingw-w64 runtime's resize_file refuses any size over the disk's free space.)
    if (picture.size > picture.start.size()) {
        out.seekp(static_cast<std::streamoff>(picture.size - 1));
        out.put('\0');
    }
    out.close();
    return out ? path : std::filesystem::path();
}

}  // namespace velior::test
