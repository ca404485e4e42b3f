/*
 * Grows sample texts letter by letter, going round the lines, and times drawing the logo plus
 * passing its dots to the preview. Settings and preview outlive the presses, so later presses draw
 * more text. The samples are then reduced to a median and a worst.
 */
#include "text/typing.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "picture/logo_preview.h"
#include "text/text_logo.h"

namespace velior::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPresses = 60;
const char* const kTyped[] = {"Магазин «Ромашка» ", "вул. Івана Франка, 5 ", "ІПН 1234567890 ", "тел. 044 123 45 67 ",
                              "Дякуємо за покупку! ", "Қош келдіңіз әғқң "};

}  // namespace

Presses TypeSixLines(const std::string& fontFile, int size, bool fit, bool freshRasteriser)
{
    const FontChoice font{fontFile, 0, "DejaVu Sans", true, true};
    TextRasteriser kept;
    LogoPreview preview;
    TextLogoSettings settings;
    settings.lines.assign(kMaxTextLines, {"", size, TextAlign::CENTRE});
    settings.fit = fit;
    std::vector<double> samples;
    for (int press = 0; press < kPresses; ++press) {
        TextLine& line = settings.lines[press % kMaxTextLines];
        const std::string typed = kTyped[press % kMaxTextLines];
        // The line's text one UTF-8 letter longer.
        std::size_t end = std::min(line.text.size() + 1, typed.size());
        while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) ++end;
        // The cut must not split a letter: for the two-byte "М" end starts at 1, meets a
        // continuation byte and moves to 2.
        line.text = typed.substr(0, end);
        const auto start = Clock::now();
        // Built after the clock starts, so its construction counts in each sample.
        TextRasteriser fresh;
        TextRasteriser& rasteriser = freshRasteriser ? fresh : kept;
        TextLogo logo = rasteriser.Draw(font, settings);
        preview.SetText(std::move(logo.dots), TextPosition::ABOVE);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Presses presses;
    presses.worst = *std::max_element(samples.begin(), samples.end());
    // Puts only index 30 of the 60 samples in sorted place: the upper of the two middle values,
    // not their mean.
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    presses.median = samples[samples.size() / 2];
    return presses;
}

}  // namespace velior::bench
