/*
 * Turns a font request into one face of one file. A request that names a file is read through
 * FreeType, and any other is looked up by family among the installed fonts. Both ways rank faces
 * by the same distance and end in Chosen, which records whether bold and italic were really met;
 * MissingStyleNote later words those two flags for the user.
 */
#include "text/font_choice.h"

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "lang/fill.h"
#include "lang/translate.h"

namespace velior {
namespace {

// Weights at or above this are a bold face ("SemiBold" 600 counts, as fontconfig counts it).
constexpr int kBoldFrom = 600;

// Folds ASCII letters only and leaves other UTF-8 bytes alone: "DejaVu" meets "dejavu", but a
// Cyrillic family must be spelled in its own case.
std::string Folded(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool NamesFile(const std::string& name)
{
    // A separator decides without looking at the disk, so a mistyped path is reported as an
    // unreadable file, not as an unknown family.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return true;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(std::u8string(name.begin(), name.end())), error);
}

// Lower is closer to what was asked: the slant first, then the weight, then the width.
long Distance(const InstalledFont& font, bool bold, bool italic)
{
    const int wanted = bold ? kBoldWeight : kRegularWeight;
    // With bold italic asked, an italic 400 face scores 300 * 10 = 3000 and an upright 700 face
    // 100000, so the italic one wins.
    return (font.italic != italic ? 100000L : 0L) + std::labs(font.weight - wanted) * 10L +
           std::labs(font.width - kNormalWidth);
}

const InstalledFont* Closest(const std::string& family, bool bold, bool italic, const std::vector<InstalledFont>& fonts)
{
    const std::string folded = Folded(family);
    const InstalledFont* best = nullptr;
    long bestDistance = std::numeric_limits<long>::max();
    for (const InstalledFont& font : fonts) {
        if (Folded(font.family) != folded) continue;
        const long distance = Distance(font, bold, italic);
        // Strictly less, so of equal faces the first in the list stays. The result points into
        // fonts and lives no longer than that vector.
        if (distance < bestDistance) {
            best = &font;
            bestDistance = distance;
        }
    }
    return best;
}

FontChoice Chosen(const InstalledFont& font, const FontRequest& request)
{
    // A style that was not asked for counts as found.
    return {font.file, font.index, font.family, !request.bold || font.weight >= kBoldFrom,
            !request.italic || font.italic};
}

}  // namespace

std::optional<FontChoice> ChooseFont(const FontRequest& request, const InstalledFontList& fonts,
                                     std::string* error)
{
    if (NamesFile(request.name)) {
        FreetypeLibrary library = MakeFreetypeLibrary();
        const std::vector<InstalledFont> faces =
            library ? DescribeFontFile(library.get(), request.name) : std::vector<InstalledFont>{};
        if (faces.empty()) {
            *error = Fill(Tr("Не удалось открыть шрифт «%1»: это не файл шрифта или его нельзя прочитать"), {request.name});
            return std::nullopt;
        }
        // The file as given, unless bold or italic asks for another face of its family.
        const InstalledFont& file = faces.front();
        if (request.bold || request.italic) {
            const InstalledFont* sibling = Closest(file.family, request.bold, request.italic, fonts());
            // The given file keeps its place on a tie. With bold asked, a 400 file scores 3000 and
            // gives way to an installed 700 sibling at 0.
            if (sibling && Distance(*sibling, request.bold, request.italic) < Distance(file, request.bold, request.italic))
                return Chosen(*sibling, request);
        }
        return Chosen(file, request);
    }
    const InstalledFont* font = Closest(request.name, request.bold, request.italic, fonts());
    if (!font) {
        *error = Fill(Tr("Шрифт «%1» не найден"), {request.name});
        return std::nullopt;
    }
    return Chosen(*font, request);
}

std::string MissingStyleNote(const FontChoice& choice)
{
    // Tested first, since either single test below would return with only half of the message.
    if (!choice.boldFound && !choice.italicFound)
        return Fill(Tr("В семействе «%1» нет ни полужирного начертания, ни курсива"), {choice.family});
    if (!choice.boldFound) return Fill(Tr("В семействе «%1» нет полужирного начертания"), {choice.family});
    if (!choice.italicFound) return Fill(Tr("В семействе «%1» нет курсива"), {choice.family});
    return {};
}

}  // namespace velior
