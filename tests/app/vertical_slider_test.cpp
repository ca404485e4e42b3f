// The height slider paints its groove lying down and turned upright: it must look as the style's
// own vertical slider, whatever its value, direction and state, and stay the style's own where it
// does not take that path.

#include "app/vertical_slider.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/qt_test_support.h"

namespace velior::test {
namespace {

constexpr int kWidth = 20;  // the height slider's size in the window at 96 DPI
constexpr int kHeight = 275;
constexpr int kMaximum = 200;
constexpr int kMostLevelsApart = 4;  // antialiasing at the groove's rounded ends
constexpr int kMostPixelsApart = 12;

struct SliderCase {
    int value;
    bool inverted;
    bool enabled;
    bool down;
};

void Prepare(QSlider& slider, const SliderCase& c, QStyle* style)
{
    if (style != nullptr) slider.setStyle(style);
    slider.resize(kWidth, kHeight);
    slider.setRange(0, kMaximum);
    slider.setValue(c.value);
    slider.setInvertedAppearance(c.inverted);
    slider.setEnabled(c.enabled);
    slider.setSliderDown(c.down);
}

int LevelsApart(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// How many pixels of the two paintings differ, and by how many levels at most. Each paints from an
// empty pixmap cache, as at the window's first paint: Fusion paints a slider's first time unlike
// the times after (its tick marks take the outline of the groove's highlight then).
std::pair<int, int> Compare(QSlider& a, QSlider& b)
{
    QPixmapCache::clear();
    const QImage first = a.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPixmapCache::clear();
    const QImage second = b.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(first.size(), second.size());
    int pixels = 0;
    int levels = 0;
    for (int y = 0; y < std::min(first.height(), second.height()); ++y) {
        for (int x = 0; x < std::min(first.width(), second.width()); ++x) {
            const int apart = LevelsApart(first.pixel(x, y), second.pixel(x, y));
            pixels += apart > 0 ? 1 : 0;
            levels = std::max(levels, apart);
        }
    }
    return {pixels, levels};
}

constexpr SliderCase kCases[] = {
    {0, true, true, false},   {57, true, true, false}, {kMaximum, true, true, false}, {57, false, true, false},
    {57, true, false, false}, {57, true, true, true},  {kMaximum, false, true, true},
};

TEST(VerticalSliderTest, LooksAsTheFusionStylesOwnVerticalSlider)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    for (const SliderCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " inverted " << c.inverted << " enabled " << c.enabled
                                        << " down " << c.down);
        QSlider own(Qt::Vertical);
        VerticalSlider upright;
        Prepare(own, c, fusion.get());
        Prepare(upright, c, fusion.get());
        const auto [pixels, levels] = Compare(own, upright);
        EXPECT_LE(pixels, kMostPixelsApart);
        EXPECT_LE(levels, kMostLevelsApart);
    }
}

TEST(VerticalSliderTest, OtherStylesAndTickMarksPaintAsQSlider)
{
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(windows, nullptr);
    ASSERT_NE(fusion, nullptr);
    for (const SliderCase& c : kCases) {
        for (const bool ticks : {false, true}) {
            QStyle* style = ticks ? fusion.get() : windows.get();
            SCOPED_TRACE(testing::Message() << (ticks ? "fusion with tick marks" : "windows") << ", value " << c.value);
            QSlider own(Qt::Vertical);
            VerticalSlider upright;
            for (QSlider* slider : {static_cast<QSlider*>(&own), static_cast<QSlider*>(&upright)}) {
                Prepare(*slider, c, style);
                if (ticks) slider->setTickPosition(QSlider::TicksBothSides);
            }
            EXPECT_EQ(Compare(own, upright), std::make_pair(0, 0));
        }
    }
}

}  // namespace
}  // namespace velior::test
