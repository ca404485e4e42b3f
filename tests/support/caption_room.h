#pragma once
// For the layout tests of both windows: the part of a control's box that its caption gets, as
// Windows draws each kind, and whether a caption fits it. The room is in dialog units of the
// dialog's font; the windows' tests measure the text in pixels with that font at each DPI.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "res/dialog_templates.h"

namespace velior::test {

struct CaptionRoom {
    int width;  // dialog units
    int lines;  // how many lines the caption may take
};

// A static text and a push button have their box less the button's edges; a check box and a radio
// button theirs less the mark and the gap after it; a frame's title its width less the frame's
// corners. A multi-line check box two lines when its box is as tall. nullopt: a kind without a
// caption, or an empty caption (the program's to fill).
inline std::optional<CaptionRoom> RoomOf(const DialogControl& control)
{
    constexpr int kButtonEdges = 4;
    constexpr int kMarkAndGap = 12;
    constexpr int kFrameCorners = 10;
    constexpr int kLineHeight = 8;
    if (*control.caption == '\0') return std::nullopt;
    const int width = control.box.width;
    switch (control.kind) {
        case ControlKind::LTEXT:
        case ControlKind::RTEXT:
        case ControlKind::CTEXT:
            return CaptionRoom{width, 1};
        case ControlKind::PUSHBUTTON:
        case ControlKind::DEFPUSHBUTTON:
            return CaptionRoom{width - kButtonEdges, 1};
        case ControlKind::CHECKBOX:
        case ControlKind::RADIOBUTTON: {
            const bool twoLines = (control.style & BS_MULTILINE) != 0 && control.box.height >= 2 * kLineHeight;
            return CaptionRoom{width - kMarkAndGap, twoLines ? 2 : 1};
        }
        case ControlKind::GROUPBOX:
            return CaptionRoom{width - kFrameCorners, 1};
        default:
            return std::nullopt;
    }
}

// A drop-down list's entry has the closed box less its button and the edges.
inline int ListEntryRoom(const DialogControl& list)
{
    constexpr int kButtonAndEdges = 14;
    return list.box.width - kButtonAndEdges;
}

// A dialog's title has the frame's width less the title bar's icon and close button.
inline int TitleRoom(const DialogTemplate& dialog)
{
    constexpr int kIconAndButton = 40;
    return dialog.width - kIconAndButton;
}

// Whether text, broken at spaces, fits in `lines` lines of `width` pixels as `measure` gives each
// line's width.
inline bool FitsInLines(const std::string& text, int lines, int width, const std::function<int(const std::string&)>& measure)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    int used = 0;
    std::string line;
    for (const std::string& word : words) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (measure(longer) <= width) {
            line = longer;
            continue;
        }
        if (line.empty() || measure(word) > width) return false;
        ++used;
        line = word;
    }
    return used + 1 <= lines;
}

}  // namespace velior::test
