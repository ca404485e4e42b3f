#include "picture/picture_filters.h"

#include <algorithm>
#include <cctype>
#include <set>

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
    return {
        {"Все рисунки (" + patterns + ")", patterns},
        {"Графичские файлы(*.bmp)", "*.bmp"},
        {"Графичские файлы(*.gif)", "*.gif"},
        {"Графичские файлы(*.jpeg)", "*.jpeg"},
        {"Все файлы(*.*)", "*"},
    };
}

}  // namespace velior
