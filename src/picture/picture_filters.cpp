#include "picture/picture_filters.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "lang/translate.h"

namespace velior {

std::vector<PictureFilter> PictureFiltersFor(const std::vector<std::string>& extensions)
{
    std::set<std::string> names;
    for (std::string extension : extensions) {
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (!extension.empty()) names.insert(extension);
    }
    std::string patterns;
    for (const std::string& name : names) patterns += (patterns.empty() ? "*." : ";*.") + name;
    constexpr char kAllPictures[] = N_("Все рисунки (%1)");
    std::string allPictures = kAllPictures;
    allPictures.replace(allPictures.find("%1"), 2, patterns);
    const auto fixed = [](const char* label, const char* pattern) { return PictureFilter{label, pattern, label}; };
    return {
        {allPictures, patterns, kAllPictures},
        fixed(N_("Графичские файлы(*.bmp)"), "*.bmp"),
        fixed(N_("Графичские файлы(*.gif)"), "*.gif"),
        fixed(N_("Графичские файлы(*.jpeg)"), "*.jpeg"),
        fixed(N_("Все файлы(*.*)"), "*"),
    };
}

}  // namespace velior
