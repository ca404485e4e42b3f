/*
 * Loads the text editor's lines and style from a SettingsStore and saves them again, one line or
 * the whole style at a time. LoadTextChoices starts from default choices and lets each stored
 * value replace its own field if it passes. Saving converts flags to 1 or 0 and enum values to the
 * names that loading parses, so both directions must keep to the same keys and names.
 */
#include "settings/remembered_text.h"

#include "text/text_option_names.h"

namespace velior {
namespace {

// The keys, as the table in the header lists them. Stored values outlive versions: never rename.
constexpr std::string_view kLineKey = "TextLine";
constexpr std::string_view kSizeKey = "TextSize";
constexpr std::string_view kAlignKey = "TextAlign";
constexpr std::string_view kFontKey = "Font";
constexpr std::string_view kBoldKey = "Bold";
constexpr std::string_view kItalicKey = "Italic";
constexpr std::string_view kLineSpacingKey = "LineSpacing";
constexpr std::string_view kFrameKey = "Frame";
constexpr std::string_view kFitKey = "FitText";
constexpr std::string_view kPositionKey = "TextPosition";

// "TextLine1" for the first line.
std::string LineKey(std::string_view key, std::size_t index)
{
    // Indexes count from 0 and keys from 1: index 0 with "TextSize" gives "TextSize1".
    return std::string(key) + std::to_string(index + 1);
}

// A missing value is an empty optional, which never equals 1, so it reads as off, as does a stored
// 2.
bool LoadFlag(SettingsStore& store, std::string_view key)
{
    return store.ReadNumber(key) == 1;
}

// Both bounds are included. An outside value is replaced by the fallback, not moved to the nearest
// bound: with 0 to 10 and fallback 0, a stored 11 gives 0.
int LoadNumber(SettingsStore& store, std::string_view key, int low, int high, int fallback)
{
    const std::optional<std::int32_t> value = store.ReadNumber(key);
    return value && *value >= low && *value <= high ? *value : fallback;
}

}  // namespace

TextChoices LoadTextChoices(SettingsStore& store)
{
    TextChoices choices;
    for (std::size_t i = 0; i < choices.lines.size(); ++i) {
        TextLine& line = choices.lines[i];
        if (const std::optional<std::string> text = store.ReadText(LineKey(kLineKey, i))) line.text = *text;
        line.size = LoadNumber(store, LineKey(kSizeKey, i), kMinFontSize, kMaxFontSize, kDefaultFontSize);
        if (const std::optional<std::string> name = store.ReadText(LineKey(kAlignKey, i))) {
            if (const std::optional<TextAlign> align = TextAlignFromName(*name)) line.align = *align;
        }
    }
    TextStyle& style = choices.style;
    // An empty name counts as none, so the default family stays.
    if (const std::optional<std::string> font = store.ReadText(kFontKey); font && !font->empty()) style.font = *font;
    style.bold = LoadFlag(store, kBoldKey);
    style.italic = LoadFlag(store, kItalicKey);
    style.lineSpacing = LoadNumber(store, kLineSpacingKey, 0, kMaxLineSpacing, 0);
    style.frame = LoadNumber(store, kFrameKey, 0, kMaxFrame, 0);
    style.fit = LoadFlag(store, kFitKey);
    if (const std::optional<std::string> name = store.ReadText(kPositionKey)) {
        if (const std::optional<TextPosition> position = TextPositionFromName(*name)) style.position = *position;
    }
    return choices;
}

void SaveTextLine(SettingsStore& store, std::size_t index, const TextLine& line)
{
    // An index past the last line would write keys that LoadTextChoices does not read.
    if (index >= static_cast<std::size_t>(kMaxTextLines)) return;
    // An emptied line is written too; skipping it would bring the old text back at the next load.
    store.WriteText(LineKey(kLineKey, index), line.text);
    store.WriteNumber(LineKey(kSizeKey, index), line.size);
    store.WriteText(LineKey(kAlignKey, index), TextAlignName(line.align));
}

void SaveTextStyle(SettingsStore& store, const TextStyle& style)
{
    store.WriteText(kFontKey, style.font);
    store.WriteNumber(kBoldKey, style.bold ? 1 : 0);
    store.WriteNumber(kItalicKey, style.italic ? 1 : 0);
    store.WriteNumber(kLineSpacingKey, style.lineSpacing);
    store.WriteNumber(kFrameKey, style.frame);
    store.WriteNumber(kFitKey, style.fit ? 1 : 0);
    store.WriteText(kPositionKey, TextPositionName(style.position));
}

}  // namespace velior
