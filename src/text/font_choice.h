#pragma once
// Which face of which file a text logo is drawn with: a family named as the font list names it
// (any case), or a font file named by its path. Bold and italic pick the family's own bold and
// italic faces where it has them (never a face made bolder or slanted by the program); a family
// without them gives its regular face and says so.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/font_file.h"

namespace velior {

struct FontChoice {
    std::string file;    // UTF-8
    int index = 0;
    std::string family;  // for messages
    bool boldFound = true;    // false when bold was asked and the family has none
    bool italicFound = true;  // likewise for italic
};

struct FontRequest {
    std::string name;  // family, or a path to a font file
    bool bold = false;
    bool italic = false;
};

// The installed fonts (InstalledFonts of installed_fonts.h), asked for only when needed.
using InstalledFontList = std::function<const std::vector<InstalledFont>&()>;

// A name with a path separator, or one that names an existing file, is a file (the font list is
// then read only for its family's bold or italic face). nullopt with *error set ("Шрифт «…» не
// найден") when neither fits.
std::optional<FontChoice> ChooseFont(const FontRequest& request, const InstalledFontList& fonts, std::string* error);

// Notes for stderr or a status line about faces asked for and missing; empty when none.
std::string MissingStyleNote(const FontChoice& choice);

}  // namespace velior
