#pragma once
// PortHolders on another /proc, for tests.

#include <filesystem>
#include <string>

namespace velior {

std::string PortHolders(const std::string& device, const std::filesystem::path& proc);

}  // namespace velior
