/*
 * Implements the store that remembers nothing as a stateless class behind one function-local
 * static, built on the first call and shared by all callers after that.
 */
#include "settings/settings_store.h"

namespace velior {
namespace {

class EmptyStore final : public SettingsStore {
public:
    std::optional<std::string> ReadText(std::string_view) override { return std::nullopt; }
    std::optional<std::int32_t> ReadNumber(std::string_view) override { return std::nullopt; }
    void WriteText(std::string_view, std::string_view) override {}
    void WriteNumber(std::string_view, std::int32_t) override {}
};

}  // namespace

SettingsStore& NothingRemembered()
{
    static EmptyStore store;
    return store;
}

}  // namespace velior
