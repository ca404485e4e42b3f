#pragma once
// A settings store in memory for the core's tests: it hands out each value as its own type only,
// as the platforms' stores do, and shows what was written.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "settings/settings_store.h"

namespace velior::test {

using Stored = std::variant<std::string, std::int32_t>;
using StoredValues = std::map<std::string, Stored, std::less<>>;

class MemoryStore final : public SettingsStore {
public:
    explicit MemoryStore(StoredValues values = {}) : values(std::move(values)) {}

    std::optional<std::string> ReadText(std::string_view key) override
    {
        const auto found = values.find(key);
        if (found == values.end() || !std::holds_alternative<std::string>(found->second)) return std::nullopt;
        return std::get<std::string>(found->second);
    }
    std::optional<std::int32_t> ReadNumber(std::string_view key) override
    {
        const auto found = values.find(key);
        if (found == values.end() || !std::holds_alternative<std::int32_t>(found->second)) return std::nullopt;
        return std::get<std::int32_t>(found->second);
    }
    void WriteText(std::string_view key, std::string_view text) override
    {
        values[std::string(key)] = std::string(text);
    }
    void WriteNumber(std::string_view key, std::int32_t number) override { values[std::string(key)] = number; }

    StoredValues values;
};

}  // namespace velior::test
