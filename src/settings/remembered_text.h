#pragma once
// What the text editor remembers between runs: the lines as typed, with each line's size and
// alignment, and the text's style (font, bold, italic, line spacing, frame, fit to width, the
// text's place against the picture). Each value is checked on the way back as the other remembered
// choices are (remembered_choices.h): one that is missing, out of range or of the wrong type gives
// its default.
//
//   key                      type    accepted                          default
//   TextLine1 .. TextLine6   text    any, up to kMaxStoredText          empty: no line
//   TextSize1 .. TextSize6   number  kMinFontSize to kMaxFontSize       kDefaultFontSize
//   TextAlign1 .. TextAlign6 text    "left", "center", "right"          center
//   Font                     text    a family's name, not empty         kDefaultFontFamily
//   Bold, Italic, FitText    number  0 or 1                             off
//   LineSpacing              number  0 to kMaxLineSpacing               0
//   Frame                    number  0 to kMaxFrame                     0 (none)
//   TextPosition             text    "above", "below", "alone"          above

#include <array>
#include <cstddef>
#include <string>

#include "settings/settings_store.h"
#include "text/font_choice.h"
#include "text/text_logo.h"

namespace velior {

// Everything but the lines: one change of the editor's other controls.
struct TextStyle {
    std::string font = kDefaultFontFamily;
    bool bold = false;
    bool italic = false;
    int lineSpacing = 0;
    int frame = 0;
    bool fit = false;
    TextPosition position = TextPosition::ABOVE;

    bool operator==(const TextStyle&) const = default;
};

struct TextChoices {
    std::array<TextLine, kMaxTextLines> lines{};  // an empty text: no letters on that line
    TextStyle style;

    bool operator==(const TextChoices&) const = default;
};

TextChoices LoadTextChoices(SettingsStore& store);
// One line (0 to kMaxTextLines - 1), as a key press changes it; the style, as another control does.
void SaveTextLine(SettingsStore& store, std::size_t index, const TextLine& line);
void SaveTextStyle(SettingsStore& store, const TextStyle& style);

}  // namespace velior
