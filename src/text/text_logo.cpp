/*
 * Turns typed lines into a one-bit block of dots, or into a message saying why it cannot. Text
 * goes from UTF-8 to code points, then to the face's glyph indices, then to laid lines with pen
 * positions and ink extents. These are measured against the logo area, and only then copied into
 * the block. Opened faces and rendered glyphs stay cached between calls. The pixel size set on a
 * face is shared state, so Lay sets it before it reads metrics or asks GlyphAt for a glyph.
 */
#include "text/text_logo.h"

#include <algorithm>
#include <cstdint>

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior {
namespace {

constexpr int kSubdots = 64;  // FreeType's 26.6 fixed point
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstPrintable = 0x20;
// Glyphs kept per face before the cache starts again (a few megabytes at the largest sizes).
constexpr std::size_t kMaxCachedGlyphs = 20000;

// For a distance of zero or more, a started dot counts as a whole one: 64 subdots give 127 / 64 =
// 1, and 65 give 128 / 64 = 2.
int Ceil(FT_Pos subdots)
{
    return static_cast<int>((subdots + kSubdots - 1) / kSubdots);
}

// UTF-8 to code points; a broken sequence becomes U+FFFD (which no font is asked to draw as a box:
// it is said missing unless the font has it).
std::u32string CodePoints(const std::string& text)
{
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The leading one bits of the first byte tell the length: 0xD0 >> 5 is 0x6, so two bytes.
        // A continuation byte such as 0x80 matches no case and gets 0.
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            points.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask drops the length bits and keeps the payload. For 0xD0 0xB0 it is 0x7F >> 2 =
        // 0x1F, which leaves 0x10; the loop then makes (0x10 << 6) | 0x30 = 0x430.
        char32_t point = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(valid ? point : kReplacement);
        // A broken sequence uses up its first byte only, so a good letter right after it survives:
        // 0xD0 0x41 gives U+FFFD and then "A".
        i += valid ? length : 1;
    }
    return points;
}

// Goes back from a code point to bytes so that a message can quote a missing letter: 0x430 becomes
// 0xC0 | 0x10 = 0xD0 and 0x80 | 0x30 = 0xB0.
std::string Utf8(char32_t point)
{
    std::string text;
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    return text;
}

}  // namespace

std::string DotsText(int count)
{
    // The plural form of a negative count is that of 0, because the cast to unsigned would turn it
    // into a huge number. The number printed is still count itself.
    return Fill(TrN("%1 точка", "%1 точек", static_cast<std::uint64_t>(std::max(count, 0))), {std::to_string(count)});
}

struct TextRasteriser::Face {
    FreetypeFace face;
    // Starts at 0, which no layout uses, so the first Lay on a face sets a real size.
    int size = 0;  // the pixel size set on the face
    // Keyed by size and glyph index, since the same letter has different dots at each size.
    std::map<std::pair<int, unsigned>, Glyph> glyphs;
};

// One line placed on its baseline: each glyph at its pen position, and the extent of its ink.
struct TextRasteriser::LaidLine {
    // The pointers borrow from the face's cache; the line owns no bitmaps.
    std::vector<std::pair<int, const Glyph*>> glyphs;  // pen x in dots
    int inkLeft = 0;
    int inkRight = 0;  // one past the last inked column
    int above = 0;     // rows above the baseline: the font's ascender, or the ink where it rises higher
    int below = 0;     // rows from the baseline down: the font's descender, or the ink
    int InkWidth() const { return inkRight - inkLeft; }
    int Height() const { return above + below; }
};

// A library that failed to start is not reported here: OpenFace tests for it, and Draw then
// answers TEXT_FONT_UNUSABLE.
TextRasteriser::TextRasteriser() : library(MakeFreetypeLibrary()) {}

// Defined here because deleting a Face needs its full definition, which the header lacks. Members
// go in reverse order, so the faces are released before the library they came from.
TextRasteriser::~TextRasteriser() = default;

// The map keeps ownership of the face it returns. A failure is not remembered, so the next call
// tries the file again.
TextRasteriser::Face* TextRasteriser::OpenFace(const FontChoice& font)
{
    const auto key = std::make_tuple(font.file, font.index);
    auto found = faces.find(key);
    if (found != faces.end()) return found->second.get();
    if (!library) return nullptr;
    FreetypeFace face = OpenFontFace(library.get(), font.file, font.index);
    // Sizes run from kMinFontSize to kMaxFontSize in steps of one dot, so a face with only fixed
    // bitmaps is turned away.
    if (!face || !FT_IS_SCALABLE(face.get())) return nullptr;
    auto opened = std::make_unique<Face>();
    opened->face = std::move(face);
    return faces.emplace(key, std::move(opened)).first->second.get();
}

// The face must already be set to this size: here size only forms the cache key, and FreeType
// renders at whatever size the face holds.
const TextRasteriser::Glyph& TextRasteriser::GlyphAt(Face& face, int size, unsigned glyphIndex)
{
    const auto key = std::make_pair(size, glyphIndex);
    if (auto found = face.glyphs.find(key); found != face.glyphs.end()) return found->second;
    if (face.glyphs.size() >= kMaxCachedGlyphs) face.glyphs.clear();
    // The entry is made before loading, so a glyph that fails stays cached and is not tried again.
    // A failed load leaves no dots and no advance; a failed rendering leaves the advance alone.
    Glyph& glyph = face.glyphs[key];
    FT_Face ft = face.face.get();
    // Hinted for the monochrome target and rendered one bit a pixel: the outline is fitted to the
    // dot grid by the font's own instructions (or FreeType's hinter), never drawn grey and cut.
    if (FT_Load_Glyph(ft, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return glyph;
    // Rounded to the nearest dot: 415 subdots give 447 / 64 = 6, and 416 give 448 / 64 = 7.
    glyph.advance = static_cast<int>((ft->glyph->advance.x + kSubdots / 2) / kSubdots);
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO) != 0) return glyph;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    glyph.left = ft->glyph->bitmap_left;
    glyph.top = ft->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.bits.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    // Unpacks eight dots a byte into one byte a dot. Rows lie pitch bytes apart, which may be more
    // than the width needs, and the top bit is the leftmost dot: x = 10 is byte 1 shifted right by
    // 5.
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            glyph.bits[static_cast<std::size_t>(y) * glyph.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return glyph;
}

TextRasteriser::LaidLine TextRasteriser::Lay(Face& face, const std::vector<unsigned>& glyphs, int size)
{
    FT_Face ft = face.face.get();
    // Must come before the metrics are read and any glyph is loaded, as both follow the size set
    // on the face. A width of 0 means the same as the height.
    if (face.size != size) {
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size));
        face.size = size;
    }
    LaidLine line;
    line.above = Ceil(ft->size->metrics.ascender);
    // FreeType counts the descender as negative below the baseline, so -192 subdots become 3 rows.
    line.below = Ceil(-ft->size->metrics.descender);
    const bool kerns = FT_HAS_KERNING(ft);
    int pen = 0;
    bool inked = false;
    unsigned previous = 0;
    for (unsigned index : glyphs) {
        // Kerning belongs to a pair, so the first glyph has none. Index 0 can serve as the "no
        // previous" mark because Draw turns away text with a missing glyph before laying it.
        if (kerns && previous != 0) {
            FT_Vector kerning{};
            // The default mode gives the kerning scaled to the size and rounded to whole dots.
            if (FT_Get_Kerning(ft, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
                pen += static_cast<int>(kerning.x / kSubdots);
        }
        const Glyph& glyph = GlyphAt(face, size, index);
        line.glyphs.emplace_back(pen, &glyph);
        // A glyph without ink, such as a space, moves the pen but not the extents. The first inked
        // glyph sets both ends outright; compared with the initial 0, ink starting at column 3
        // would wrongly begin at 0.
        if (glyph.width > 0 && glyph.rows > 0) {
            const int left = pen + glyph.left;
            const int right = left + glyph.width;
            line.inkLeft = inked ? std::min(line.inkLeft, left) : left;
            line.inkRight = inked ? std::max(line.inkRight, right) : right;
            line.above = std::max(line.above, glyph.top);
            // A glyph of 12 rows whose top is 9 above the baseline reaches 3 rows below it.
            line.below = std::max(line.below, glyph.rows - glyph.top);
            inked = true;
        }
        pen += glyph.advance;
        previous = index;
    }
    return line;
}

// The checks run in a fixed order and the first failure is the one reported: line count, empty
// text, font, letters, width, height. No dots are allocated until all have passed.
TextLogo TextRasteriser::Draw(const FontChoice& font, const TextLogoSettings& settings)
{
    TextLogo logo;
    if (settings.lines.size() > static_cast<std::size_t>(kMaxTextLines)) {
        logo.result = TextLogoResult::TEXT_TOO_MANY_LINES;
        logo.message = Fill(TrN("В логотипе может быть не больше %1 строки текста", "В логотипе может быть не больше %1 строк текста",
                                kMaxTextLines),
                            {std::to_string(kMaxTextLines)});
        return logo;
    }
    const bool anyText = std::any_of(settings.lines.begin(), settings.lines.end(),
                                     [](const TextLine& line) { return !line.text.empty(); });
    // The result is still the default TEXT_EMPTY, and no font is opened. A line of spaces counts
    // as text, and an empty line beside a filled one keeps its height from the font.
    if (!anyText) return logo;
    Face* face = OpenFace(font);
    if (!face) {
        logo.result = TextLogoResult::TEXT_FONT_UNUSABLE;
        logo.message = Fill(Tr("Не удалось открыть шрифт «%1» (%2)"), {font.family, font.file});
        return logo;
    }

    // Every letter is looked up before anything is drawn, so that a missing one is said, never
    // printed as the font's empty box.
    std::vector<std::vector<unsigned>> glyphs;
    // Each missing letter once, in the order of first appearance.
    std::vector<char32_t> missing;
    for (const TextLine& line : settings.lines) {
        // Added even for an empty line, so that glyphs[i] always belongs to settings.lines[i].
        std::vector<unsigned>& indices = glyphs.emplace_back();
        for (char32_t point : CodePoints(line.text)) {
            // Control characters, such as a tab, are dropped without being called missing.
            if (point < kFirstPrintable) continue;
            const FT_UInt index = FT_Get_Char_Index(face->face.get(), point);
            if (index == 0 && std::find(missing.begin(), missing.end(), point) == missing.end()) missing.push_back(point);
            indices.push_back(index);
        }
    }
    if (!missing.empty()) {
        std::string letters;
        for (char32_t point : missing) letters += (letters.empty() ? "" : ", ") + Fill(Tr("«%1»"), {Utf8(point)});
        logo.result = TextLogoResult::TEXT_LETTER_MISSING;
        logo.message = Fill(missing.size() == 1 ? Tr("В шрифте «%1» нет буквы %2") : Tr("В шрифте «%1» нет букв %2"),
                            {font.family, letters});
        return logo;
    }

    const int frame = std::clamp(settings.frame, 0, kMaxFrame);
    // The margin exists only with a frame: a frame of 2 gives a border of 5, so a logo 100 wide
    // leaves 90 for text.
    const int border = frame > 0 ? frame + kFrameMargin : 0;
    const int width = std::clamp(settings.width, 0, kLogoAreaWidth);
    const int innerWidth = std::max(0, width - 2 * border);
    const int spacing = std::clamp(settings.lineSpacing, 0, kMaxLineSpacing);

    struct Layout {
        std::vector<LaidLine> lines;
        int widest = 0;  // index of the widest line
        int height = 0;
        bool Fits(int innerWidth) const { return lines[widest].InkWidth() <= innerWidth && height <= kLogoAreaHeight; }
    };
    // A fittedSize above 0 applies to every line; 0 lets each line keep its own size, clamped to
    // the allowed range.
    auto layAll = [&](int fittedSize) {
        Layout layout;
        for (std::size_t i = 0; i < settings.lines.size(); ++i) {
            const int size = fittedSize > 0 ? fittedSize : std::clamp(settings.lines[i].size, kMinFontSize, kMaxFontSize);
            layout.lines.push_back(Lay(*face, glyphs[i], size));
            if (layout.lines.back().InkWidth() > layout.lines[layout.widest].InkWidth())
                layout.widest = static_cast<int>(i);
            // Spacing goes between lines only: three lines with a spacing of 4 add 8.
            layout.height += layout.lines.back().Height() + (i > 0 ? spacing : 0);
        }
        layout.height += 2 * border;
        return layout;
    };

    Layout layout;
    if (settings.fit) {
        // The largest size that fits: widths grow with the size, give or take a hinted dot, so
        // a halving search finds it in a handful of layouts.
        int low = kMinFontSize;
        int high = kMaxFontSize;
        while (low < high) {
            // Rounded up so that the search ends: with low 6 and high 7 the middle is 7, while 6
            // would set low to 6 again for ever.
            const int middle = (low + high + 1) / 2;
            if (layAll(middle).Fits(innerWidth))
                low = middle;
            else
                high = middle - 1;
        }
        logo.fittedSize = low;
        // Laid again because the last size tried may be one that did not fit. The smallest size is
        // itself never tried in the search, so the checks below still apply.
        layout = layAll(low);
    } else {
        layout = layAll(0);
    }

    const LaidLine& widest = layout.lines[layout.widest];
    if (widest.InkWidth() > innerWidth) {
        logo.result = TextLogoResult::TEXT_TOO_WIDE;
        logo.message = Fill(border > 0 ? Tr("Текст не помещается: строка «%1» шириной %2, а ширина логотипа внутри рамки — %3")
                                       : Tr("Текст не помещается: строка «%1» шириной %2, а ширина логотипа — %3"),
                            {settings.lines[layout.widest].text, DotsText(widest.InkWidth()), DotsText(innerWidth)});
        return logo;
    }
    if (layout.height > kLogoAreaHeight) {
        logo.result = TextLogoResult::TEXT_TOO_HIGH;
        logo.message = Fill(Tr("Текст не помещается: его высота %1, а высота логотипа — %2"),
                            {DotsText(layout.height), DotsText(kLogoAreaHeight)});
        return logo;
    }

    logo.dots = DotBlock(width, layout.height);
    int top = border;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const LaidLine& line = layout.lines[i];
        // Never negative, as the widest line has already been found to fit. Centring an odd room
        // of 5 leaves 2 dots on the left and 3 on the right.
        const int room = innerWidth - line.InkWidth();
        const TextAlign align = settings.lines[i].align;
        const int start = border + (align == TextAlign::LEFT ? 0 : align == TextAlign::CENTRE ? room / 2 : room);
        const int baseline = top + line.above;
        for (const auto& [pen, glyph] : line.glyphs) {
            // Taking inkLeft away aligns the ink rather than the pen's origin: with start 5 and
            // inkLeft 2, a glyph at pen 0 with left 2 begins at column 5.
            const int left = start - line.inkLeft + pen + glyph->left;
            for (int y = 0; y < glyph->rows; ++y)
                for (int x = 0; x < glyph->width; ++x)
                    if (glyph->bits[static_cast<std::size_t>(y) * glyph->width + x])
                        logo.dots.SetBlack(left + x, baseline - glyph->top + y);
        }
        top += line.Height() + spacing;
    }
    // Each ring is one dot thick and lies one dot further in: a frame of 2 on a width of 100
    // blackens columns 0, 1, 98 and 99.
    for (int ring = 0; ring < frame; ++ring) {
        for (int x = ring; x < width - ring; ++x) {
            logo.dots.SetBlack(x, ring);
            logo.dots.SetBlack(x, layout.height - 1 - ring);
        }
        for (int y = ring; y < layout.height - ring; ++y) {
            logo.dots.SetBlack(ring, y);
            logo.dots.SetBlack(width - 1 - ring, y);
        }
    }
    logo.result = TextLogoResult::TEXT_DRAWN;
    return logo;
}

}  // namespace velior
