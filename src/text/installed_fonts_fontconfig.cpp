// Linux: the scalable fonts fontconfig knows, with its own names, weights and widths (from its
// cache, so no font file is opened). The lookup loads a configuration of its own and frees it:
// fontconfig's shared one, which Qt uses in the window, is left as it is, and nothing of it
// stays behind.

#include <algorithm>
#include <tuple>
#include <memory>

#include <fontconfig/fontconfig.h>

#include "text/installed_fonts.h"

namespace velior {
namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

std::string Text(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

int Number(FcPattern* pattern, const char* object, int fallback)
{
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

}  // namespace

std::vector<InstalledFont> ListInstalledFonts()
{
    std::vector<InstalledFont> fonts;
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) return fonts;
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(config.get(), pattern.get(), objects.get()));
    if (!set) return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* found = set->fonts[i];
        InstalledFont font;
        font.family = Text(found, FC_FAMILY);
        font.style = Text(found, FC_STYLE);
        font.file = Text(found, FC_FILE);
        if (font.family.empty() || font.file.empty()) continue;
        font.index = Number(found, FC_INDEX, 0) & 0xFFFF;  // the upper bits name a variable font's instance
        font.weight = static_cast<int>(FcWeightToOpenType(Number(found, FC_WEIGHT, FC_WEIGHT_REGULAR)));
        font.width = Number(found, FC_WIDTH, FC_WIDTH_NORMAL);
        font.italic = Number(found, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
        fonts.push_back(std::move(font));
    }
    std::sort(fonts.begin(), fonts.end(), [](const InstalledFont& a, const InstalledFont& b) {
        return std::tie(a.family, a.style, a.file, a.index) < std::tie(b.family, b.style, b.file, b.index);
    });
    fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
    return fonts;
}

}  // namespace velior
