/*
 * Normalises the extensions into a sorted set and joins them into one pattern string, which serves
 * both as the first entry's patterns and inside its label, ahead of four fixed entries.
 */
#include "picture/picture_filters.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "lang/translate.h"

namespace velior {
namespace {

// Lives as long as the program: the entry keeps it as its text.
constexpr char kAllPictures[] = N_("Все рисунки (%1)");

}  // namespace

std::vector<PictureFilter> PictureFiltersFor(const std::vector<std::string>& extensions)
{
    std::set<std::string> names;
    for (std::string extension : extensions) {
        // The parameter is unsigned char because std::tolower is undefined for negative values
        // other than EOF.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // An empty extension would otherwise add a bare "*." pattern.
        if (!extension.empty()) names.insert(extension);
    }
    std::string patterns;
    // {"PNG", "bmp", "png"} gives "*.bmp;*.png"; no extensions give an empty string.
    for (const std::string& name : names) patterns += (patterns.empty() ? "*." : ";*.") + name;
    const std::string_view allPictures = kAllPictures;
    // The text must contain %1: from npos, at + 2 would wrap round to 1.
    const std::size_t at = allPictures.find("%1");
    const std::string allLabel = std::string(allPictures.substr(0, at)) + patterns + std::string(allPictures.substr(at + 2));
    const auto fixed = [](const char* label, const char* pattern) { return PictureFilter{label, pattern, label}; };
    return {
        {allLabel, patterns, kAllPictures},
        fixed(N_("Графичские файлы(*.bmp)"), "*.bmp"),
        fixed(N_("Графичские файлы(*.gif)"), "*.gif"),
        fixed(N_("Графичские файлы(*.jpeg)"), "*.jpeg"),
        fixed(N_("Все файлы(*.*)"), "*"),
    };
}

}  // namespace velior
