// Port names on Windows: the system's own COM names, used as they are.

#include <gtest/gtest.h>

#include "platform/port_description.h"
#include "platform/port_names.h"
#include "platform/port_trouble.h"

namespace {

TEST(PortNamesWin32, ComNamesAndDevicePathsAreUsedAsTheyAre)
{
    struct Case {
        const char* name;
        std::optional<std::string> device;
    };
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

// SetupAPI and the registry, asked for real: every port present is described, in the same order,
// and each COM port the test's prefix maps gets its name.
TEST(PortNamesWin32, EveryPortPresentIsDescribed)
{
    const std::vector<velior::PresentPort> present = velior::PresentPorts();
    const std::vector<velior::PortDescription> described = velior::DescribedPorts();
    ASSERT_EQ(described.size(), present.size());
    for (std::size_t i = 0; i < present.size(); ++i) {
        SCOPED_TRACE(present[i].name);
        EXPECT_EQ(described[i].name, present[i].name);
        EXPECT_EQ(described[i].device, present[i].device);
        EXPECT_EQ(velior::PortEntryText(described[i]).rfind(present[i].name + " — ", 0), 0u);
    }
    // Every device node of the system asked for its status: the test's prefix has no USB adapter.
    EXPECT_TRUE(velior::PortTroubles().empty());
}

}  // namespace
