#pragma once
// Texts put one after the other with a separator between them, for the lists the messages and the
// journal name ("COM1, COM2").

#include <string>
#include <vector>

namespace velior {

inline std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

}  // namespace velior
