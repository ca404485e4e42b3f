#include "picture/dots_file.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "picture/dots_png.h"
#include "platform/file_replace.h"
#include "platform/system_error_text.h"

namespace velior {
namespace {

enum class DotsFormat { NONE, PNG, PBM };

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending)
{
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

DotsFormat FormatOf(const std::string& path)
{
    if (EndsWithIgnoringCase(path, ".png")) return DotsFormat::PNG;
    if (EndsWithIgnoringCase(path, ".pbm")) return DotsFormat::PBM;
    return DotsFormat::NONE;
}

PackedDots Pack(int width, int height, const std::function<bool(int x, int y)>& isBlack)
{
    PackedDots dots{width, height, {}};
    dots.bits.assign(dots.Stride() * static_cast<std::size_t>(height), 0);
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
    std::string bytes = "P4\n" + std::to_string(dots.width) + " " + std::to_string(dots.height) + "\n";
    bytes.append(dots.bits.begin(), dots.bits.end());
    return bytes;
}

}  // namespace

bool HasDotsFileExtension(const std::string& path)
{
    return FormatOf(path) != DotsFormat::NONE;
}

bool SaveDots(const std::string& path, int width, int height, const std::function<bool(int x, int y)>& isBlack,
              std::string* error)
{
    const DotsFormat format = FormatOf(path);
    if (format == DotsFormat::NONE) {
        *error = "имя файла «" + path + "» должно оканчиваться на .png или .pbm";
        return false;
    }
    if (width <= 0 || height <= 0) {
        *error = "не удалось подготовить изображение " + std::to_string(width) + " x " + std::to_string(height) +
                 " для «" + path + "»";
        return false;
    }
    const PackedDots dots = Pack(width, height, isBlack);
    const std::optional<std::string> bytes = format == DotsFormat::PNG ? EncodeDotsPng(dots) : EncodePbm(dots);
    if (!bytes) {
        *error = "не удалось построить изображение для «" + path + "»";
        return false;
    }
    // Written beside its place and renamed over it: a link planted at the name is replaced, never followed.
    std::error_code failure;
    if (!ReplaceFile(path, *bytes, failure)) {
        *error = "не удалось записать «" + path + "»: " + SystemErrorText(failure);
        return false;
    }
    return true;
}

bool SaveDots(const std::string& path, const LogoArea& area, std::string* error)
{
    return SaveDots(
        path, kLogoAreaWidth, kLogoAreaHeight, [&](int x, int y) { return area.IsBlack(x, y); }, error);
}

}  // namespace velior
