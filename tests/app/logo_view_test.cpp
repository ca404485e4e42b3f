// The preview paints the logo area dot for dot, each dot a whole square of pixels: every pixel of
// the area is black exactly where the logo area (what a write sends) has a black dot and white
// elsewhere, and every pixel around the area is the light grey that bounds it.

#include "app/logo_view.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "app/qt_test_support.h"
#include "picture/picture_change.h"

namespace velior::test {
namespace {

constexpr int kInsideMargin = 30;  // room beyond the logo area, which must be grey
constexpr QRgb kOutside = qRgb(0xD0, 0xD0, 0xD0);

// Compares the painted inside of the view with its logo area at the scale the view takes (which
// must be `scale`); counts the black pixels.
int ExpectPaintedAsArea(CLogoView& view, int scale)
{
    const QImage painted = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = view.contentsRect();
    const LogoArea& area = view.Preview().Area();
    const PreviewFit fit = view.Fit();
    EXPECT_EQ(fit.scale, scale);
    int black = 0;
    for (int y = 0; y < inside.height(); ++y) {
        for (int x = 0; x < inside.width(); ++x) {
            const QRgb pixel = painted.pixel(inside.x() + x, inside.y() + y);
            const int dx = x - fit.x;
            const int dy = y - fit.y;
            const bool inArea = dx >= 0 && dy >= 0 && dx < kLogoAreaWidth * scale && dy < kLogoAreaHeight * scale;
            const bool expectBlack = inArea && area.IsBlack(dx / scale, dy / scale);
            const QRgb expected = !inArea ? kOutside : expectBlack ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (pixel != expected) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel;
                return black;
            }
            black += expectBlack ? 1 : 0;
        }
    }
    return black;
}

TEST(LogoViewTest, PaintsExactlyTheLogoAreaAtAWholeScaleOnGrey)
{
    // A fine checkerboard with a band of grey: scaling must not smooth it into greys on screen.
    QImage image(61, 47, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, 10, qRgb(120, 120, 120));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("checker.png"));
    ASSERT_TRUE(image.save(path));

    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        LogoPreview preview;
        CLogoView view;
        view.SetPreview(preview);
        // Twice the area and a margin (odd, so the area is centred on a whole pixel either way).
        view.resize(kLogoAreaWidth * scale + kInsideMargin + 1, kLogoAreaHeight * scale + kInsideMargin + 1);
        EXPECT_EQ(ExpectPaintedAsArea(view, scale), 0);  // no picture: all white

        std::string loaded;
        ChangePicture(preview, loaded, QFile::encodeName(path).toStdString(), DecodePicture);
        struct Case {
            const char* name;
            int width, height, threshold;
        };
        for (const Case& c : {Case{"full size", 192, 200, 127}, Case{"odd size", 101, 37, 127},
                              Case{"grey counts as black", 60, 47, 200}, Case{"width 0", 0, 200, 127},
                              Case{"height 0", 192, 0, 127}}) {
            SCOPED_TRACE(c.name);
            preview.SetLogoSize(c.width, c.height);
            preview.SetThreshold(c.threshold);
            const int black = ExpectPaintedAsArea(view, scale);
            EXPECT_EQ(black > 0, c.width > 0 && c.height > 0);
        }
    }
}

// The window's application object lays out an SVG's text as velior-cli's does; a name that is not
// UTF-8 (cp1251 bytes, from the command line) opens by its bytes.
TEST(LogoViewTest, SvgWithTextAndNameThatIsNotUtf8Load)
{
    QTemporaryDir dir;
    const std::string svg = QFile::encodeName(dir.path()).toStdString() + "/\xCC\xE0\xE3\xE0\xE7\xE8\xED.svg";
    {
        QFile file;
        ASSERT_TRUE(file.open(std::fopen(svg.c_str(), "wb"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"192\" height=\"200\">"
                   "<text x=\"10\" y=\"80\" font-size=\"60\">Shop</text></svg>");
    }
    LogoPreview preview;
    CLogoView view;
    view.SetPreview(preview);
    view.resize(kLogoAreaWidth + kInsideMargin, kLogoAreaHeight + kInsideMargin);
    std::string loaded;
    EXPECT_EQ(ChangePicture(preview, loaded, svg, DecodePicture).result, PICTURE_DECODED);
    EXPECT_GT(ExpectPaintedAsArea(view, 1), 200);
}

}  // namespace
}  // namespace velior::test
