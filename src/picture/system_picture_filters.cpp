// The type list of this system: the platform's decoders and the program's own.

#include "picture/own_decoders.h"
#include "picture/picture_decoder.h"
#include "picture/picture_filters.h"

namespace velior {

const std::vector<PictureFilter>& PictureFilters()
{
    static const std::vector<PictureFilter> filters = [] {
        std::vector<std::string> extensions = DecodedExtensions();
        for (const char* own : kOwnDecoderExtensions) extensions.emplace_back(own);
        return PictureFiltersFor(extensions);
    }();
    return filters;
}

}  // namespace velior
