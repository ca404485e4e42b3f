#pragma once
// PlatformSettings: the settings as this machine holds them, layered (layered_settings.h). The
// user's remembered choices, and read only the machine's defaults and the policies:
//             Windows                                  Linux
//   policy    HKEY_LOCAL_MACHINE\Software\Policies\Velior   none
//   user      HKEY_CURRENT_USER\Software\Velior             QSettings' file of the user
//                                                           (~/.config/Velior/Velior.conf)
//   machine   HKEY_LOCAL_MACHINE\Software\Velior            Velior/Velior.conf in the first folder of
//                                                           $XDG_CONFIG_DIRS that holds one
//                                                           (by default /etc/xdg)
// On Windows the keys under HKEY_LOCAL_MACHINE are read in the 64-bit view by both widths of the
// program, so that one setting reaches the 32-bit and the 64-bit program alike.

#include <memory>
#include <string>

#include "settings/layered_settings.h"

namespace velior {

// Whose choices the layers take between the policy and the machine's: the windows' remembered ones,
// or none for velior-cli, whose runs never depend on what was last clicked in a window.
enum class UserLayer { REMEMBERED, NONE };

// Where the layers are; tests name places of their own.
struct SettingsPlaces {
    std::string policy;   // Windows: a key under HKEY_LOCAL_MACHINE; unused on Linux
    std::string user;     // Windows: a key under HKEY_CURRENT_USER; Linux: empty for QSettings' own file
    std::string machine;  // Windows: a key under HKEY_LOCAL_MACHINE; Linux: empty for the search above
};

class PlatformSettings {
public:
    explicit PlatformSettings(UserLayer user, const SettingsPlaces& places = {});
    ~PlatformSettings();
    PlatformSettings(const PlatformSettings&) = delete;
    PlatformSettings& operator=(const PlatformSettings&) = delete;

    SettingsStore& Layered() { return *layered; }

private:
    std::unique_ptr<SettingsStore> policy;
    std::unique_ptr<SettingsStore> user;  // none for UserLayer::NONE
    std::unique_ptr<SettingsStore> machine;
    std::unique_ptr<LayeredSettings> layered;
};

}  // namespace velior
