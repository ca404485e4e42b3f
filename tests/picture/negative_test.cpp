// "Негатив" in every method (the threshold alone and each halftone): an opaque picture gives its
// positive's dots swapped, transparency stays paper, and a translucent pixel counts as laid over ink.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "picture/dither.h"
#include "picture/grey_level.h"
#include "picture/logo_preview.h"

namespace velior {
namespace {

constexpr Argb kWhite = 0xFFFFFFFF;
constexpr Argb kBlack = 0xFF000000;
constexpr Argb kClear = 0x00000000;

const Halftone kMethods[] = {Halftone::NONE, Halftone::FLOYD_STEINBERG, Halftone::ATKINSON, Halftone::ORDERED};

std::string Named(Halftone method, int threshold)
{
    return "method " + std::to_string(static_cast<int>(method)) + ", threshold " + std::to_string(threshold);
}

Raster Noise(int width, int height, unsigned seed, bool translucent)
{
    std::mt19937 random(seed);
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height);
    for (Argb& p : pixels) p = static_cast<Argb>(random()) | (translucent ? 0u : 0xFF000000u);
    return Raster::FromPixels(std::move(pixels), width, height);
}

LogoArea Drawn(const Raster& picture, Halftone method, int threshold, bool negative, int width = kLogoAreaWidth,
               int height = kLogoAreaHeight, bool centred = false)
{
    LogoPreview preview;
    preview.SetLogoSize(width, height);
    preview.SetHalftone(method);
    preview.SetThreshold(threshold);
    preview.SetNegative(negative);
    preview.SetCentred(centred);
    preview.LoadPicture(picture);
    return preview.Area();
}

int BlackDots(const LogoArea& area)
{
    int black = 0;
    for (int y = 0; y < kLogoAreaHeight; ++y)
        for (int x = 0; x < kLogoAreaWidth; ++x) black += area.IsBlack(x, y) ? 1 : 0;
    return black;
}

// An opaque picture under the negative gives exactly its positive with black and white swapped
// inside the logo, in every method, at every level, wherever the logo stands; nothing around the
// logo is black. The picture is larger than 400 pixels a side, so the halftones read blocks.
TEST(Negative, OpaquePictureGivesItsPositiveSwapped)
{
    const Raster picture = Noise(1003, 850, 17, false).Oriented(Orientation::RIGHT_TOP);
    struct Size {
        int width, height;
        bool centred;
    };
    for (const Size& size : {Size{192, 200, false}, Size{101, 37, true}, Size{13, 200, false}}) {
        for (Halftone method : kMethods) {
            for (int threshold : {0, 1, 90, 127, 200, 255}) {
                SCOPED_TRACE(Named(method, threshold) + ", " + std::to_string(size.width) + " x " +
                             std::to_string(size.height));
                LogoArea expected = Drawn(picture, method, threshold, false, size.width, size.height);
                expected.Invert();
                if (size.centred) expected.Centre();
                const LogoArea negative =
                    Drawn(picture, method, threshold, true, size.width, size.height, size.centred);
                ASSERT_EQ(negative, expected);
                int outside = 0;
                for (int y = 0; y < kLogoAreaHeight; ++y)
                    for (int x = 0; x < kLogoAreaWidth; ++x) {
                        const bool inside = x >= negative.DisplayLeft() && x < negative.DisplayLeft() + size.width &&
                                            y < size.height;
                        outside += !inside && negative.IsBlack(x, y) ? 1 : 0;
                    }
                EXPECT_EQ(outside, 0);
            }
        }
    }
}

// A logo of white and black parts on a transparent background, 384 x 400 pixels drawn at 192 x 200
// dots, its parts on whole dots (2 x 2 pixels). Under the negative only its white parts print, in
// every method and at every level above 0: the transparency is paper, the black parts too. (It used
// to print as a solid block with the black parts cut out.) The positive prints the black parts only.
TEST(Negative, TransparencyStaysPaperAndTheLightPartsPrint)
{
    // In dots: a white bar with a black square beside it, and a white frame around a black centre.
    auto partAt = [](int x, int y) -> Argb {
        if (y >= 20 && y < 60 && x >= 10 && x < 150) return kWhite;
        if (y >= 20 && y < 60 && x >= 160 && x < 185) return kBlack;
        if (y >= 80 && y < 190 && x >= 30 && x < 140) return x >= 50 && x < 120 && y >= 100 && y < 170 ? kBlack : kWhite;
        return kClear;
    };
    std::vector<Argb> pixels;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 384; ++x) pixels.push_back(partAt(x / 2, y / 2));
    // The colour a transparent pixel keeps must not matter: some of them keep white.
    for (std::size_t i = 0; i < pixels.size(); i += 7)
        if (pixels[i] == kClear) pixels[i] = 0x00FFFFFF;
    const Raster logo = Raster::FromPixels(std::move(pixels), 384, 400);

    for (Halftone method : kMethods) {
        for (int threshold : {1, 64, 127, 183, 254, 255}) {
            SCOPED_TRACE(Named(method, threshold));
            const LogoArea negative = Drawn(logo, method, threshold, true);
            const LogoArea positive = Drawn(logo, method, threshold, false);
            for (int y = 0; y < kLogoAreaHeight; ++y)
                for (int x = 0; x < kLogoAreaWidth; ++x) {
                    ASSERT_EQ(negative.IsBlack(x, y), partAt(x, y) == kWhite) << "negative, dot " << x << "," << y;
                    ASSERT_EQ(positive.IsBlack(x, y), partAt(x, y) == kBlack) << "positive, dot " << x << "," << y;
                }
        }
    }
}

// Under the negative a translucent pixel counts as laid over ink: a picture of random colours and
// alphas gives the dots of the same picture laid over black and made opaque, in every method. With
// 1003 x 850 pixels the halftones sum blocks of 2 x 2 (the last ones narrower).
TEST(Negative, TranslucentPixelsCountAsLaidOverInk)
{
    const Raster translucent = Noise(1003, 850, 29, true);
    std::vector<Argb> overInk;
    for (int y = 0; y < translucent.Height(); ++y)
        for (int x = 0; x < translucent.Width(); ++x) {
            const Argb p = translucent.Pixel(x, y);
            const unsigned a = p >> 24;
            auto channel = [&](int shift) { return ((((p >> shift) & 0xFFu) * a + 127) / 255) << shift; };
            overInk.push_back(kBlack | channel(16) | channel(8) | channel(0));
        }
    const Raster opaque = Raster::FromPixels(std::move(overInk), translucent.Width(), translucent.Height());
    for (Orientation orientation : {Orientation::TOP_LEFT, Orientation::LEFT_BOTTOM}) {
        for (Halftone method : kMethods) {
            for (int threshold : {40, 90, 127}) {
                SCOPED_TRACE(Named(method, threshold) + ", orientation " + std::to_string(static_cast<int>(orientation)));
                const LogoArea negative = Drawn(translucent.Oriented(orientation), method, threshold, true, 150, 120);
                EXPECT_EQ(negative, Drawn(opaque.Oriented(orientation), method, threshold, true, 150, 120));
                EXPECT_GT(BlackDots(negative), 0);
                EXPECT_LT(BlackDots(negative), 150 * 120);
            }
        }
    }
}

}  // namespace
}  // namespace velior
