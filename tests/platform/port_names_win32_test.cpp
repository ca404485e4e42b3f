// Port names on Windows: the system's own COM names, used as they are.

#include <gtest/gtest.h>

#include "platform/port_names.h"

namespace {

TEST(PortNamesWin32, ComNamesAndDevicePathsAreUsedAsTheyAre)
{
    struct Case {
        const char* name;
        std::optional<std::string> device;
    };
    // An empty device means the name is refused. A plain name is matched without regard to case
    // and comes back in capitals; COM0, COM100 and COM01 are refused, yet COM120 passes when
    // written as a device path.
    const std::vector<Case> cases = {
        {"COM1", "COM1"},           {"com12", "COM12"},       {"COM99", "COM99"},
        {"COM0", std::nullopt},     {"COM100", std::nullopt}, {"COM01", std::nullopt},
        {"LPT1", std::nullopt},     {"", std::nullopt},       {"\\\\.\\COM120", "\\\\.\\COM120"},
        {"C:\\COM1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(velior::ResolvePortName(c.name), c.device);
    }
}

}  // namespace
