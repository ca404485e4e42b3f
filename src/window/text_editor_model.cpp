/*
 * Holds the text choices loaded from the settings; an accepted change is saved first and then
 * announced to the owner. Shown() turns the choices into list positions, and Draw() passes them
 * with a font to the rasteriser. The font is chosen when first needed and kept until the family,
 * bold or italic is set again. Draw() also leaves the problem and the fitted size that Shown()
 * reports, so those two describe the last drawing, not the latest change.
 */
#include "window/text_editor_model.h"

#include <algorithm>
#include <set>

namespace velior {
namespace {

// A value missing from the table gives 0, which callers cannot tell from the first entry.
template <typename Entries, typename Value>
std::size_t EntryOf(const Entries& entries, Value value)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == value) return i;
    return 0;
}

template <typename Entries>
bool IsEntry(const Entries& entries, int entry)
{
    return entry >= 0 && static_cast<std::size_t>(entry) < entries.size();
}

}  // namespace

TextEditorModel::TextEditorModel(SettingsStore& settings, InstalledFontList fonts, std::function<void()> changed)
    : settings(settings), fonts(std::move(fonts)), changed(std::move(changed)), choices(LoadTextChoices(settings))
{
}

const std::vector<std::string>& TextEditorModel::FontFamilies() const
{
    // An engaged but empty list means "asked, none found", so the fonts are not asked for again.
    if (!families) {
        families.emplace();
        std::set<std::string> seen;
        // The set only spots repeats; the vector keeps the order: A, B, A gives A, B.
        for (const InstalledFont& installed : fonts())
            if (seen.insert(installed.family).second) families->push_back(installed.family);
    }
    return *families;
}

TextEditorShown TextEditorModel::Shown() const
{
    TextEditorShown shown;
    for (std::size_t i = 0; i < choices.lines.size(); ++i) {
        shown.texts[i] = choices.lines[i].text;
        // With fit on and 24 fitted, every line shows 24. The lines' own sizes stay in the choices
        // and show again once fit is off or nothing was fitted.
        shown.sizes[i] = choices.style.fit && fittedSize > 0 ? fittedSize : choices.lines[i].size;
        shown.alignEntries[i] = EntryOf(kTextAlignEntries, choices.lines[i].align);
    }
    const TextStyle& style = choices.style;
    shown.sizesEnabled = !style.fit;
    const std::vector<std::string>& listed = FontFamilies();
    // A font not installed leaves fontEntry empty rather than 0, which would show another family
    // as the chosen one.
    if (const auto found = std::find(listed.begin(), listed.end(), style.font); found != listed.end())
        shown.fontEntry = static_cast<std::size_t>(found - listed.begin());
    shown.bold = style.bold;
    shown.italic = style.italic;
    shown.lineSpacing = style.lineSpacing;
    shown.frame = style.frame;
    shown.fit = style.fit;
    shown.positionEntry = EntryOf(kTextPositionEntries, style.position);
    // A reason that keeps the text out of the logo outranks a note about a missing face.
    shown.message = problem.empty() ? styleNote : problem;
    return shown;
}

void TextEditorModel::SetLineText(std::size_t line, std::string text)
{
    if (line >= choices.lines.size()) return;
    choices.lines[line].text = std::move(text);
    SaveTextLine(settings, line, choices.lines[line]);
    changed();
}

void TextEditorModel::SetLineSize(std::size_t line, int size)
{
    if (line >= choices.lines.size()) return;
    choices.lines[line].size = std::clamp(size, kMinFontSize, kMaxFontSize);
    SaveTextLine(settings, line, choices.lines[line]);
    changed();
}

void TextEditorModel::SetLineAlignEntry(std::size_t line, int entry)
{
    if (line >= choices.lines.size() || !IsEntry(kTextAlignEntries, entry)) return;
    choices.lines[line].align = kTextAlignEntries[static_cast<std::size_t>(entry)].first;
    SaveTextLine(settings, line, choices.lines[line]);
    changed();
}

void TextEditorModel::SetFontEntry(int entry)
{
    const std::vector<std::string>& listed = FontFamilies();
    if (entry < 0 || static_cast<std::size_t>(entry) >= listed.size()) return;
    choices.style.font = listed[static_cast<std::size_t>(entry)];
    StyleChanged(true);
}

void TextEditorModel::SetBold(bool bold)
{
    choices.style.bold = bold;
    StyleChanged(true);
}

void TextEditorModel::SetItalic(bool italic)
{
    choices.style.italic = italic;
    StyleChanged(true);
}

void TextEditorModel::SetLineSpacing(int spacing)
{
    choices.style.lineSpacing = std::clamp(spacing, 0, kMaxLineSpacing);
    StyleChanged(false);
}

void TextEditorModel::SetFrame(int frame)
{
    choices.style.frame = std::clamp(frame, 0, kMaxFrame);
    StyleChanged(false);
}

void TextEditorModel::SetFit(bool fit)
{
    choices.style.fit = fit;
    StyleChanged(false);
}

void TextEditorModel::SetPositionEntry(int entry)
{
    if (!IsEntry(kTextPositionEntries, entry)) return;
    choices.style.position = kTextPositionEntries[static_cast<std::size_t>(entry)].first;
    StyleChanged(false);
}

// Common end of the style setters. Pass true when the family, bold or italic was set; spacing,
// frame, fit and position play no part in choosing the font.
void TextEditorModel::StyleChanged(bool fontChanged)
{
    // Dropped before changed(): an owner that draws inside the callback would otherwise get the
    // old face.
    if (fontChanged) font.reset();
    SaveTextStyle(settings, choices.style);
    changed();
}

const FontChoice* TextEditorModel::Font()
{
    // The outer optional says whether a choice was made, the inner whether it found a font. A
    // failure is kept too, so redrawing does not search again until the font changes.
    if (!font) {
        fontError.clear();
        font = ChooseFont({choices.style.font, choices.style.bold, choices.style.italic}, fonts, &fontError);
        styleNote = *font ? MissingStyleNote(**font) : std::string();
    }
    // Points into the member, so it holds only until the next font change.
    return *font ? &**font : nullptr;
}

TextLogo TextEditorModel::Draw(int width)
{
    // Cleared before the early returns, so that an emptied text leaves no old reason or size
    // behind.
    problem.clear();
    fittedSize = 0;
    // Hides the member of the same name, the settings store, for the rest of the method.
    TextLogoSettings settings;
    settings.width = width;
    settings.lineSpacing = choices.style.lineSpacing;
    settings.frame = choices.style.frame;
    settings.fit = choices.style.fit;
    // Lines after the last one with letters would only add empty rows under the text.
    const auto last = std::find_if(choices.lines.rbegin(), choices.lines.rend(),
                                   [](const TextLine& line) { return !line.text.empty(); });
    // base() of a reverse iterator is one past the line found: "A", "", "B", "" keeps three lines,
    // the empty one between included.
    settings.lines.assign(choices.lines.begin(), last.base());
    if (settings.lines.empty()) return {};
    const FontChoice* chosen = Font();
    if (!chosen) {
        // Copied, because every Draw clears the problem while fontError lasts as long as the
        // failed choice.
        problem = fontError;
        TextLogo logo;
        logo.result = TextLogoResult::TEXT_FONT_UNUSABLE;
        logo.message = fontError;
        return logo;
    }
    TextLogo logo = rasteriser.Draw(*chosen, settings);
    if (logo.result != TextLogoResult::TEXT_DRAWN && logo.result != TextLogoResult::TEXT_EMPTY) problem = logo.message;
    if (logo.result == TextLogoResult::TEXT_DRAWN) fittedSize = logo.fittedSize;
    return logo;
}

}  // namespace velior
