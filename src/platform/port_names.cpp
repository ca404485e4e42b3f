/*
 * Reads the number out of a COM name, and reduces the list of present ports to their names.
 */
#include "platform/port_names.h"

#include <algorithm>
#include <cctype>

namespace velior {

std::optional<int> ComPortNumber(const std::string& name)
{
    // Three letters and one or two digits: this limit also keeps stoi below from overflowing.
    if (name.size() < 4 || name.size() > 5) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[i])) != "COM"[i]) return std::nullopt;
    }
    const std::string digits = name.substr(3);
    // COM07 and COM0 fail here, so a number has only one spelling in digits.
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        digits[0] == '0') {
        return std::nullopt;
    }
    const int number = std::stoi(digits);
    if (number < kFirstComPort || number > kLastComPort) return std::nullopt;
    return number;
}

std::vector<std::string> PresentPortNames()
{
    std::vector<std::string> names;
    for (PresentPort& port : PresentPorts()) names.push_back(std::move(port.name));
    return names;
}

}  // namespace velior
