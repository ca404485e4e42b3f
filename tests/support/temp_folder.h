#pragma once
// A new folder of the test's own under the system's temporary folder, removed with everything in
// it when the test ends. Its name may hold any text (a Cyrillic name tests the wide paths).

#include <filesystem>
#include <string>

namespace velior::test {

class TempFolder {
public:
    // name: UTF-8; a number is added to make the folder new.
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // A name (UTF-8) in the folder: as a path, and as the program holds paths (UTF-8).
    std::filesystem::path PathOf(const std::string& name) const;
    std::string Utf8(const std::string& name) const;

private:
    std::filesystem::path path;
};

}  // namespace velior::test
