#pragma once
// The text editor's behaviour ("Текст..."), without a widget: up to 6 lines, each with its size and
// alignment, the font (a family of the installed fonts), bold, italic, line spacing, frame, fit to
// width, and the text's place against the picture. A window passes each user action to a setter
// and then draws Shown(); every setter remembers the choice at once (remembered_text.h) and tells
// the owner, which draws the text into the logo again (the main window's model: its preview follows
// each key press).
//
// The font list is asked for on the first need only (the editor's first showing, or a text to draw)
// and its families kept for the life of the model. A text that cannot go into the logo (a letter
// the font lacks, too wide or too high, a font not found) is said in src/text's words and stays the
// reason until it is mended. "Без рисунка" leaves the picture out of a logo that has text; without
// any text the picture is the logo, whatever the place chosen.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lang/translate.h"
#include "settings/remembered_text.h"
#include "text/font_choice.h"
#include "text/installed_fonts.h"
#include "text/text_logo.h"

namespace velior {

// The alignment list of each line and the place list, in the order the windows list them; their
// texts in Russian, which the windows show through Tr.
inline constexpr std::array<std::pair<TextAlign, const char*>, 3> kTextAlignEntries{{
    {TextAlign::LEFT, N_("По левому краю")},
    {TextAlign::CENTRE, N_("По центру")},
    {TextAlign::RIGHT, N_("По правому краю")},
}};
inline constexpr std::array<std::pair<TextPosition, const char*>, 3> kTextPositionEntries{{
    {TextPosition::ABOVE, N_("Над рисунком")},
    {TextPosition::BELOW, N_("Под рисунком")},
    {TextPosition::ALONE, N_("Без рисунка")},
}};

// What the editor shows, all of it at once.
struct TextEditorShown {
    std::array<std::string, kMaxTextLines> texts;
    std::array<int, kMaxTextLines> sizes{};                 // with fit to width, the size it chose for every line
    std::array<std::size_t, kMaxTextLines> alignEntries{};  // kTextAlignEntries
    bool sizesEnabled = true;                               // off with fit to width, which chooses the size
    std::optional<std::size_t> fontEntry;                   // in FontFamilies(); none: the font is not installed
    bool bold = false;
    bool italic = false;
    int lineSpacing = 0;
    int frame = 0;
    bool fit = false;
    std::size_t positionEntry = 0;  // kTextPositionEntries
    // Why the text is not in the logo; else a face asked for and missing; else empty.
    std::string message;

    bool operator==(const TextEditorShown&) const = default;
};

class TextEditorModel {
public:
    // settings: read here and written on every change; fonts: the installed fonts, asked for only
    // when needed; changed: called after every change. settings outlives the model.
    TextEditorModel(SettingsStore& settings, InstalledFontList fonts, std::function<void()> changed);
    TextEditorModel(const TextEditorModel&) = delete;
    TextEditorModel& operator=(const TextEditorModel&) = delete;

    TextEditorShown Shown() const;
    // The font list's entries: each family of the installed fonts once, in the list's order.
    const std::vector<std::string>& FontFamilies() const;

    // line: 0 to kMaxTextLines - 1; others change nothing. Sizes, spacing and frame are clamped to
    // their ranges; an entry outside its list (none chosen) changes nothing.
    void SetLineText(std::size_t line, std::string text);
    void SetLineSize(std::size_t line, int size);
    void SetLineAlignEntry(std::size_t line, int entry);
    void SetFontEntry(int entry);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetLineSpacing(int spacing);
    void SetFrame(int frame);
    void SetFit(bool fit);
    void SetPositionEntry(int entry);

    // The text's dots for a logo `width` dots wide, from the first line to the last that has
    // letters: TEXT_EMPTY (no dots) when none has; otherwise the result and message of src/text,
    // the message then being Problem() until the next Draw.
    TextLogo Draw(int width);
    // Why the text last drawn cannot go into the logo; empty when it can.
    const std::string& Problem() const { return problem; }
    TextPosition Position() const { return choices.style.position; }

private:
    void StyleChanged(bool fontChanged);
    const FontChoice* Font();

    SettingsStore& settings;
    InstalledFontList fonts;
    std::function<void()> changed;
    TextChoices choices;
    TextRasteriser rasteriser;
    mutable std::optional<std::vector<std::string>> families;  // listed on the first need
    std::optional<std::optional<FontChoice>> font;             // chosen on the first need after a font change
    std::string fontError;
    std::string problem;
    std::string styleNote;  // a face asked for that the family lacks
    int fittedSize = 0;     // the size fit to width chose in the last Draw; 0: none
};

}  // namespace velior
