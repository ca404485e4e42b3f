// "Сохранить логотип...": the logo area written as a one-bit PNG or BMP by the writer velior-cli's
// preview uses, read back by the platform's own decoder (the Qt readers on Linux, WIC on Windows).
// Loaded again at 192 x 200, at any threshold, the file gives back exactly the dots it was saved
// from, whatever halftone, negative or centring made them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "picture/dots_file.h"
#include "picture/logo_preview.h"
#include "picture/picture_file.h"
#include "platform/utf8_path.h"
#include "support/temp_folder.h"

namespace velior {
namespace {

Raster Photo(int width, int height)
{
    std::mt19937 random(31);
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // A gradient with noise, so that every halftone puts dots of both colours.
        const auto level = static_cast<Argb>((i % width) * 255 / width + random() % 64) / 2 + 32;
        pixels[i] = 0xFF000000u | level << 16 | level << 8 | level;
    }
    return Raster::FromPixels(std::move(pixels), width, height);
}

std::vector<std::vector<std::uint8_t>> Rows(const LogoArea& area)
{
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < kLogoAreaHeight; ++y) rows.emplace_back(area.Row(y).begin(), area.Row(y).end());
    return rows;
}

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SavedLogoTest : public ::testing::Test {
protected:
    test::TempFolder folder{"velior-логотип"};
};

TEST_F(SavedLogoTest, LoadsBackToTheSameDots)
{
    struct Case {
        std::string name;
        Halftone method;
        bool negative, centred;
        int width, height;
    };
    const std::vector<Case> cases = {
        {"threshold, the whole area", Halftone::NONE, false, false, 192, 200},
        {"Floyd-Steinberg, negative, centred", Halftone::FLOYD_STEINBERG, true, true, 101, 150},
        {"Atkinson, centred", Halftone::ATKINSON, false, true, 64, 199},
        {"ordered, negative", Halftone::ORDERED, true, false, 150, 37},
    };
    const Raster photo = Photo(900, 600);
    for (const Case& c : cases) {
        LogoPreview made;
        made.LoadPicture(photo);
        made.SetLogoSize(c.width, c.height);
        made.SetHalftone(c.method);
        made.SetNegative(c.negative);
        made.SetCentred(c.centred);
        for (const char* extension : {".png", ".bmp", ".BMP"}) {
            SCOPED_TRACE(c.name + ", " + extension);
            const std::string path = folder.Utf8("логотип" + std::string(extension));
            std::string error;
            ASSERT_TRUE(SaveDots(path, made.Area(), &error)) << error;

            const DecodedPicture decoded = DecodePicture(path);
            ASSERT_EQ(decoded.result, PICTURE_DECODED);
            ASSERT_EQ(decoded.raster.Width(), kLogoAreaWidth);
            ASSERT_EQ(decoded.raster.Height(), kLogoAreaHeight);
            LogoPreview loaded;
            loaded.LoadPicture(decoded.raster);
            for (int threshold : {1, 2, 127, 128, 254, 255}) {
                loaded.SetThreshold(threshold);
                ASSERT_EQ(Rows(loaded.Area()), Rows(made.Area())) << "threshold " << threshold;
            }
        }
    }
}

// The BMP is what the usual tools expect of one bit a pixel: a two-colour table, black first,
// rows from the bottom up padded to four bytes.
TEST_F(SavedLogoTest, BmpLayout)
{
    LogoArea area(kLogoAreaWidth, kLogoAreaHeight);
    area.SetBlack(0, kLogoAreaHeight - 1);  // bottom left: the first pixel stored
    area.SetBlack(kLogoAreaWidth - 1, 0);   // top right: the last
    std::string error;
    ASSERT_TRUE(SaveDots(folder.Utf8("area.bmp"), area, &error)) << error;
    const std::string bytes = Contents(folder.PathOf("area.bmp"));

    constexpr std::size_t kPixelsStart = 62, kRowBytes = 24;
    ASSERT_EQ(bytes.size(), kPixelsStart + kRowBytes * kLogoAreaHeight);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(bytes[10], static_cast<char>(kPixelsStart));
    EXPECT_EQ(bytes[28], 1) << "bits a pixel";
    EXPECT_EQ(bytes.substr(54, 8), std::string("\0\0\0\0\xFF\xFF\xFF\0", 8)) << "black, then white";
    EXPECT_EQ(bytes.substr(kPixelsStart, 2), "\x7F\xFF");
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xFE");
}

// A link planted at the name is replaced by the file; what it pointed at is left as it was.
TEST_F(SavedLogoTest, LinkAtTheNameIsReplacedNotFollowed)
{
    const std::filesystem::path victim = folder.PathOf("чужой.txt");
    std::ofstream(victim) << "не трогать";
    std::error_code failure;
    std::filesystem::create_symlink(victim, folder.PathOf("логотип.bmp"), failure);
    if (failure) GTEST_SKIP() << "no symbolic link here: " << failure.message();

    std::string error;
    ASSERT_TRUE(SaveDots(folder.Utf8("логотип.bmp"), LogoArea(kLogoAreaWidth, kLogoAreaHeight), &error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(folder.PathOf("логотип.bmp")));
    EXPECT_EQ(Contents(folder.PathOf("логотип.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(Contents(victim), "не трогать");
}

}  // namespace
}  // namespace velior
