/*
 * Makes a folder with a random number in its name, owns it, and deletes it with its contents on
 * destruction. PathOf and Utf8 only form names under it and create nothing.
 */
#include "support/temp_folder.h"

#include <random>
#include <stdexcept>

#include "platform/utf8_path.h"

namespace velior::test {
namespace {

constexpr int kNameTries = 100;

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

TempFolder::TempFolder(const std::string& name)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int i = 0; i < kNameTries; ++i) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / PathFromUtf8(name + "-" + std::to_string(random() % 1000000u));
        // False means the folder exists already, so the next number is tried and another run's
        // folder is not shared.
        if (std::filesystem::create_directory(candidate)) {
            path = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("no new temporary folder for " + name);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code form does not throw on a failed removal, which would end the program from a
    // destructor.
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TempFolder::PathOf(const std::string& name) const
{
    return path / PathFromUtf8(name);
}

std::string TempFolder::Utf8(const std::string& name) const
{
    return Utf8Of(PathOf(name));
}

}  // namespace velior::test
