#include "text/typing.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "picture/logo_preview.h"
#include "settings/settings_store.h"
#include "text/text_logo.h"
#include "window/main_window_model.h"

namespace velior::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPresses = 60;
const char* const kTyped[] = {"Магазин «Ромашка» ",  "вул. Івана Франка, 5 ", "ІПН 1234567890 ",
                              "тел. 044 123 45 67 ", "Дякуємо за покупку! ",  "Қош келдіңіз әғқң "};

// The line's text one UTF-8 letter longer, on the way to the text being typed.
void TypeOneMore(std::string& text, const std::string& typed)
{
    std::size_t end = std::min(text.size() + 1, typed.size());
    while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) ++end;
    text = typed.substr(0, end);
}

Presses Summary(std::vector<double> samples)
{
    Presses presses;
    presses.worst = *std::max_element(samples.begin(), samples.end());
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    presses.median = samples[samples.size() / 2];
    return presses;
}

DecodedPicture NoPicture(const std::string&, const std::function<void()>&)
{
    return {};
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
        TypeOneMore(line.text, kTyped[press % kMaxTextLines]);
        const auto start = Clock::now();
        TextRasteriser fresh;
        TextRasteriser& rasteriser = freshRasteriser ? fresh : kept;
        TextLogo logo = rasteriser.Draw(font, settings);
        preview.SetText(std::move(logo.dots), TextPosition::ABOVE);
        samples.push_back(Since(start));
    }
    return Summary(std::move(samples));
}

Presses TypeSixLinesInEditor(const std::string& fontFile, int size, bool fit)
{
    FreetypeLibrary library = MakeFreetypeLibrary();
    const std::vector<InstalledFont> faces = DescribeFontFile(library.get(), fontFile);
    MainWindowModel window(NothingRemembered(), NoPicture,
                           [&faces]() -> const std::vector<InstalledFont>& { return faces; });
    TextEditorModel& editor = window.TextEditor();
    for (std::size_t line = 0; line < kMaxTextLines; ++line) editor.SetLineSize(line, size);
    editor.SetFit(fit);
    std::array<std::string, kMaxTextLines> texts;
    std::vector<double> samples;
    for (int press = 0; press < kPresses; ++press) {
        const auto line = static_cast<std::size_t>(press % kMaxTextLines);
        TypeOneMore(texts[line], kTyped[line]);
        const auto start = Clock::now();
        editor.SetLineText(line, texts[line]);
        samples.push_back(Since(start));
    }
    return Summary(std::move(samples));
}

double OpenEditor(const std::function<std::vector<InstalledFont>()>& list, std::size_t* faces, std::size_t* families)
{
    std::vector<InstalledFont> listed;
    bool asked = false;
    const auto start = Clock::now();
    MainWindowModel window(NothingRemembered(), NoPicture, [&]() -> const std::vector<InstalledFont>& {
        if (!asked) listed = list();
        asked = true;
        return listed;
    });
    window.TextEditor().Shown();
    const double ms = Since(start);
    *faces = listed.size();
    *families = window.TextEditor().FontFamilies().size();
    return ms;
}

}  // namespace velior::bench
