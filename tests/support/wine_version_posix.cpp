#include "support/wine_version.h"

namespace velior::test {

// A Linux test never runs under Wine.
std::optional<std::string> WineVersion()
{
    return std::nullopt;
}

}  // namespace velior::test
