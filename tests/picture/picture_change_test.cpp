// A window's preview taking a new picture file: a file refused before its pixels (the preview
// untouched) or while they are decoded (the old picture read again), a new picture unturned, and
// one picture in memory at a time.

#include "picture/picture_change.h"

#include <gtest/gtest.h>

#include <map>

namespace velior {
namespace {

// A picture of w x h whose left half is black.
Raster HalfBlack(int width, int height)
{
    std::vector<Argb> pixels(static_cast<std::size_t>(width) * height, 0xFFFFFFFFu);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) pixels[static_cast<std::size_t>(y) * width + x] = 0xFF000000u;
    return Raster::FromPixels(std::move(pixels), width, height);
}

// Files by name: a picture, refused before its pixels, or broken inside (refused while they are
// decoded); counts how many pictures were held when the pixels were about to be decoded.
struct Files {
    enum Kind { PICTURE, REFUSED, BROKEN };
    std::map<std::string, std::pair<Kind, Raster>> files;
    const LogoPreview* preview = nullptr;
    int heldAtPixels = 0;  // the largest number of pictures in the preview when pixels began

    PictureDecode Decoder()
    {
        return [this](const std::string& path, const std::function<void()>& beforePixels) -> DecodedPicture {
            const auto found = files.find(path);
            if (found == files.end()) return {PICTURE_MISSING};
            if (found->second.first == REFUSED) return {PICTURE_TOO_LARGE, {}, {40000, 40000, 0}};
            if (beforePixels) beforePixels();
            heldAtPixels = std::max(heldAtPixels, preview->HasImage() ? 1 : 0);
            if (found->second.first == BROKEN) return {PICTURE_DAMAGED};
            return {PICTURE_DECODED, found->second.second};
        };
    }
};

TEST(PictureChange, ARefusedFileLeavesThePreviewAsItWas)
{
    struct Case {
        const char* name;
        const char* file;
        bool oldFileGone;  // the loaded picture's file deleted meanwhile
        DecodeResult result;
        bool oldKept;
    };
    const Case cases[] = {
        {"no such file", "missing.png", false, PICTURE_MISSING, true},
        {"refused before its pixels", "large.png", false, PICTURE_TOO_LARGE, true},
        {"refused before its pixels, the old file gone", "large.png", true, PICTURE_TOO_LARGE, true},
        {"broken inside: the old picture read again", "broken.png", false, PICTURE_DAMAGED, true},
        {"broken inside, the old file gone: no picture", "broken.png", true, PICTURE_DAMAGED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files files;
        files.files["logo.png"] = {Files::PICTURE, HalfBlack(300, 100)};
        files.files["large.png"] = {Files::REFUSED, {}};
        files.files["broken.png"] = {Files::BROKEN, {}};
        LogoPreview preview;
        files.preview = &preview;
        std::string current;
        ASSERT_EQ(ChangePicture(preview, current, "logo.png", files.Decoder()).result, PICTURE_DECODED);
        EXPECT_EQ(current, "logo.png");
        preview.SetKeepProportions(true);
        preview.SetLogoHeight(30);  // kept: the width follows, 90 x 30
        preview.TurnClockwise();    // kept: the sides swap, 30 x 90
        preview.SetThreshold(90);
        const LogoArea shown = preview.Area();
        if (c.oldFileGone) files.files.erase("logo.png");

        const DecodeOutcome change = ChangePicture(preview, current, c.file, files.Decoder());
        EXPECT_EQ(change.result, c.result);
        EXPECT_EQ(preview.HasBlackAndWhite(), c.oldKept);
        EXPECT_EQ(current, c.oldKept ? "logo.png" : "");
        EXPECT_EQ(preview.Area(), c.oldKept ? shown : LogoArea(30, 90));
        EXPECT_EQ(preview.QuarterTurns(), 1);
        EXPECT_EQ(preview.DisplayWidth(), 30);
        EXPECT_EQ(preview.DisplayHeight(), 90);
        EXPECT_EQ(preview.Threshold(), 90);
        if (c.result == PICTURE_TOO_LARGE) {
            EXPECT_EQ(change.extent.width, 40000u);
        }
    }
}

// A new picture is upright and unturned, at the width set, its height following its own
// proportion while kept; the old one went before the new one's pixels were decoded.
TEST(PictureChange, ANewPictureStartsUnturnedAndReplacesTheOldBeforeItsPixels)
{
    Files files;
    files.files["logo.png"] = {Files::PICTURE, HalfBlack(300, 100)};
    files.files["next.png"] = {Files::PICTURE, HalfBlack(200, 100).Oriented(Orientation::BOTTOM_RIGHT)};
    LogoPreview preview;
    files.preview = &preview;
    std::string current;
    ChangePicture(preview, current, "logo.png", files.Decoder());
    preview.SetKeepProportions(true);
    preview.SetLogoWidth(120);  // 120 x 40
    preview.TurnClockwise();    // 40 x 120
    preview.TurnClockwise();    // 120 x 40, upside down

    ASSERT_EQ(ChangePicture(preview, current, "next.png", files.Decoder()).result, PICTURE_DECODED);
    EXPECT_EQ(current, "next.png");
    EXPECT_EQ(files.heldAtPixels, 0);
    EXPECT_EQ(preview.QuarterTurns(), 0);
    EXPECT_EQ(preview.DisplayWidth(), 120);
    EXPECT_EQ(preview.DisplayHeight(), 60);

    LogoPreview expected;
    expected.SetKeepProportions(true);
    expected.SetLogoWidth(120);
    expected.LoadPicture(HalfBlack(200, 100).Oriented(Orientation::BOTTOM_RIGHT));
    EXPECT_EQ(preview.Area(), expected.Area());
}

}  // namespace
}  // namespace velior
