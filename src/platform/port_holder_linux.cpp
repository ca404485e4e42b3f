/*
 * Tells who has a device open by walking the numeric folders of a proc tree and comparing the
 * links in each one's fd folder with the device's resolved path. Folders and links that cannot be
 * read are passed over. An empty answer therefore does not prove that the device is free.
 */
#include "platform/port_holder_linux.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/port_holder.h"

namespace velior {
namespace {

namespace fs = std::filesystem;

bool IsNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool HoldsOpen(const fs::path& process, const fs::path& device)
{
    std::error_code error;
    for (fs::directory_iterator it(process / "fd", error), end; !error && it != end; it.increment(error)) {
        std::error_code unreadable;
        if (fs::read_symlink(it->path(), unreadable) == device && !unreadable) return true;
    }
    return false;
}

}  // namespace

std::string PortHolders(const std::string& device, const fs::path& proc)
{
    std::error_code error;
    // Descriptor links show the resolved path, so a device given through a symlink must be
    // resolved before comparing; one that cannot be resolved is compared as given.
    fs::path real = fs::canonical(device, error);
    if (error) real = device;
    std::vector<std::string> holders;
    for (fs::directory_iterator it(proc, error), end; !error && it != end; it.increment(error)) {
        const std::string pid = it->path().filename().string();
        if (!IsNumber(pid) || !HoldsOpen(it->path(), real)) continue;
        std::string name;
        // A process that has ended since its descriptors were read leaves the name empty.
        std::getline(std::ifstream(it->path() / "comm"), name);
        holders.push_back((name.empty() ? "?" : name) + " (PID " + pid + ")");
    }
    std::string text;
    for (const std::string& holder : holders) text += (text.empty() ? "" : ", ") + holder;
    return text;
}

std::string PortHolders(const std::string& device)
{
    return PortHolders(device, "/proc");
}

}  // namespace velior
