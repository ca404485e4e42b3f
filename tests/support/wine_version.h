#pragma once
// Whether the tests run under Wine, for skipping what Wine lacks (and only that), with the reason.

#include <optional>
#include <string>

namespace velior::test {

// Wine's version (wine_get_version in its ntdll), nullopt on Windows itself.
std::optional<std::string> WineVersion();

}  // namespace velior::test
