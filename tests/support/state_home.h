#pragma once
// Points the base of the journal folder (XDG_STATE_HOME on Linux, LOCALAPPDATA on Windows) at a
// folder of the test's choosing, and puts it back when the object goes. Only while no thread of the
// program runs: the environment is not guarded against readers.

#include <filesystem>
#include <optional>
#include <string>

namespace velior::test {

class StateHome {
public:
    explicit StateHome(const std::filesystem::path& base);
    ~StateHome();
    StateHome(const StateHome&) = delete;
    StateHome& operator=(const StateHome&) = delete;

private:
    std::optional<std::filesystem::path::string_type> saved;
};

}  // namespace velior::test
