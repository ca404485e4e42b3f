#pragma once
// Font files opened by FreeType through a stream of our own, so that a path is UTF-8 on every
// platform (FreeType's own opening takes the system's narrow code page on Windows), and only the
// parts FreeType asks for are read.

#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace velior {

// One face of a font file, as a font list shows it.
struct InstalledFont {
    std::string family;  // the family's name, as the font names it ("DejaVu Sans")
    std::string style;   // "Bold Oblique"
    std::string file;    // UTF-8 path
    int index = 0;       // the face's number in a collection (.ttc); 0 otherwise
    int weight = 400;    // 100 (thin) to 900 (black), 400 regular, 700 bold
    int width = 100;     // percent of the normal width: 75 condensed, 100 normal
    bool italic = false;
    bool operator==(const InstalledFont&) const = default;
};

inline constexpr int kRegularWeight = 400;
inline constexpr int kBoldWeight = 700;
inline constexpr int kNormalWidth = 100;

// FreeType's library, made once per user of it (it is not shared between threads).
struct FreetypeLibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FreetypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreetypeLibraryDeleter>;
FreetypeLibrary MakeFreetypeLibrary();

struct FreetypeFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreetypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FreetypeFaceDeleter>;
// Face `index` of the file at path (UTF-8); null when the file cannot be read or is no font.
FreetypeFace OpenFontFace(FT_Library library, const std::string& path, int index);

// Every scalable face of the file, as FreeType reads them (family, style, weight from the OS/2
// table where there is one); empty when it is no font FreeType can draw.
std::vector<InstalledFont> DescribeFontFile(FT_Library library, const std::string& path);

}  // namespace velior
