#pragma once
// A logo from typed text: up to 6 lines, each with its own size in dots and its alignment, in one
// font face, with line spacing, an optional frame, and "fit to width". The dots are FreeType's
// hinted monochrome rendering (one bit a dot on the dot grid, kerning from the font), never a grey
// rendering cut by a threshold, so strokes are whole dots and one font file gives the same dots
// on every platform.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "picture/dot_block.h"
#include "picture/logo_area.h"
#include "text/font_choice.h"

namespace velior {

inline constexpr int kMaxTextLines = 6;
inline constexpr int kMinFontSize = 6;    // dots a side of the em square
inline constexpr int kMaxFontSize = 200;
inline constexpr int kDefaultFontSize = 16;
inline constexpr int kMaxLineSpacing = 50;  // dots added between lines
inline constexpr int kMaxFrame = 4;         // dots
inline constexpr int kFrameMargin = 3;      // dots between a frame and the text

enum class TextAlign { LEFT, CENTRE, RIGHT };

struct TextLine {
    std::string text;  // UTF-8
    int size = kDefaultFontSize;
    TextAlign align = TextAlign::CENTRE;
};

struct TextLogoSettings {
    std::vector<TextLine> lines;  // at most kMaxTextLines
    int width = kLogoAreaWidth;   // the logo's width in dots; the lines are aligned within it
    int lineSpacing = 0;          // dots between one line's box and the next
    int frame = 0;                // 0 (none) to kMaxFrame dots thick, round the whole text
    bool fit = false;             // every line at the largest size at which the widest fits
};

enum class TextLogoResult {
    TEXT_DRAWN,
    TEXT_EMPTY,          // no line has a letter: no dots
    TEXT_FONT_UNUSABLE,  // the font file cannot be opened
    TEXT_LETTER_MISSING,
    TEXT_TOO_WIDE,
    TEXT_TOO_HIGH,
    TEXT_TOO_MANY_LINES,
};

struct TextLogo {
    TextLogoResult result = TextLogoResult::TEXT_EMPTY;
    DotBlock dots;        // TEXT_DRAWN only
    std::string message;  // the user's words for anything but TEXT_DRAWN and TEXT_EMPTY
    int fittedSize = 0;   // with fit: the size chosen
};

// Draws text logos, keeping the faces it opened and the glyphs it drew for the next call (a text
// editor calls on every key press). One per thread.
class TextRasteriser {
public:
    TextRasteriser();
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    // Every letter is looked up first: one the face lacks is said ("В шрифте «…» нет буквы «ґ»")
    // and nothing is drawn. A text wider than the width inside the frame, or higher than the
    // logo area, is said with its size against the logo's.
    TextLogo Draw(const FontChoice& font, const TextLogoSettings& settings);

private:
    struct Glyph {
        int left = 0;     // from the pen, dots
        int top = 0;      // above the baseline, dots
        int width = 0;
        int rows = 0;
        int advance = 0;  // dots, hinted
        std::vector<std::uint8_t> bits;  // rows x width, one byte a dot
    };
    struct Face;
    struct LaidLine;

    Face* OpenFace(const FontChoice& font);
    const Glyph& GlyphAt(Face& face, int size, unsigned glyphIndex);
    LaidLine Lay(Face& face, const std::vector<unsigned>& glyphs, int size);

    FreetypeLibrary library;
    std::map<std::tuple<std::string, int>, std::unique_ptr<Face>> faces;
};

// "1 точка", "2 точки", "5 точек".
std::string DotsText(int count);

}  // namespace velior
