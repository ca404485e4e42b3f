/*
 * Opens the registry keys that hold the settings and stacks them into one layered store, passed in
 * the order policy, user, machine.
 */
#include "platform/text_win32.h"
#include "settings/platform_settings.h"
#include "settings/registry_store.h"

namespace velior {

PlatformSettings::PlatformSettings(UserLayer userLayer, const SettingsPlaces& places)
{
    // Returns an owned string; the temporary outlives each constructor call below, the only time
    // RegistryStore uses the subkey.
    const auto key = [](const std::string& named, const wchar_t* byDefault) {
        return named.empty() ? std::wstring(byDefault) : WideFromUtf8(named);
    };
    policy = std::make_unique<win32::RegistryStore>(HKEY_LOCAL_MACHINE, key(places.policy, win32::kPolicyKey).c_str());
    machine = std::make_unique<win32::RegistryStore>(HKEY_LOCAL_MACHINE, key(places.machine, win32::kSettingsKey).c_str());
    if (userLayer == UserLayer::REMEMBERED)
        user = std::make_unique<win32::RegistryStore>(key(places.user, win32::kSettingsKey).c_str());
    // Comes last because it dereferences the stores; user alone may be null, and
    // NothingRemembered() then takes its place.
    layered = std::make_unique<LayeredSettings>(*policy, user ? *user : NothingRemembered(), *machine);
}

PlatformSettings::~PlatformSettings() = default;

}  // namespace velior
