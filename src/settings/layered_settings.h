#pragma once
// LayeredSettings: what a window or velior-cli reads when an administrator has set values for the
// whole machine. For the keys an administrator may set (IsAdministeredKey) a value comes from the
// first of these layers that holds one passing the key's check:
//   policy   Group Policy (HKLM\Software\Policies\Velior): enforced, the window shows it and keeps it;
//   user     what the window remembered for this user;
//   machine  the machine's defaults (HKLM\Software\Velior, /etc/xdg/Velior/Velior.conf): a start the
//            user may change;
// and the key's built-in default after them. Every other key is the user's alone. What is written
// goes into the user's layer, except under an enforced key, where it is dropped: the policy's value
// stays in force and the user's own is kept for the day the policy goes. A value that only repeats
// the machine's default, where the user has none, is not written either (see the .cpp).

#include "settings/settings_store.h"

namespace velior {

class LayeredSettings final : public SettingsStore {
public:
    // Each layer outlives this; a layer the platform lacks is NothingRemembered().
    LayeredSettings(SettingsStore& policy, SettingsStore& user, SettingsStore& machine);

    std::optional<std::string> ReadText(std::string_view key) override;
    std::optional<std::int32_t> ReadNumber(std::string_view key) override;
    void WriteText(std::string_view key, std::string_view text) override;
    void WriteNumber(std::string_view key, std::int32_t number) override;
    bool Enforced(std::string_view key) override;

private:
    SettingsStore& policy;
    SettingsStore& user;
    SettingsStore& machine;
};

}  // namespace velior
