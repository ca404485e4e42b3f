#pragma once
// PortTroubles on another /sys/bus/usb/devices, for tests.

#include <filesystem>
#include <vector>

#include "platform/port_trouble.h"

namespace velior {

std::vector<PortTrouble> PortTroubles(const std::filesystem::path& usbDevices);

}  // namespace velior
