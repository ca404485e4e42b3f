#pragma once
// The open-file dialog's type list, the same in both windows: the first entry, every picture type
// this system decodes (the platform's decoders as they are installed: Qt's readers with their
// plugins, the WIC codecs of this Windows; and the formats the program decodes itself), is in
// force when it opens, so a folder of PNG and JPG logos shows at once, and a type no decoder here
// reads is not offered. The other labels keep their spelling as the program's users know them.

#include <string>
#include <vector>

namespace velior {

struct PictureFilter {
    std::string label;
    // Name patterns separated by ';', matched regardless of case; "*" lists every file, also one
    // without an extension.
    std::string patterns;
    // The label as the catalogues of texts have it (Russian; %1: the patterns), which a window
    // shows in its language; null for a label the same in every language ("PNG (*.png)").
    const char* text = nullptr;
};

// The list for these file name extensions (without the dot, any case, in any order, repeats
// allowed): the first entry lists each once, in lower case and in alphabetical order.
std::vector<PictureFilter> PictureFiltersFor(const std::vector<std::string>& extensions);

// The list for this system: asked of its decoders once, then kept.
const std::vector<PictureFilter>& PictureFilters();

}  // namespace velior
