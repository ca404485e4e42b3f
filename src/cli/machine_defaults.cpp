/*
 * Keeps one settings object for the whole run, without a user layer.
 */
#include "cli/machine_defaults.h"

#include "settings/platform_settings.h"

namespace velior::cli {

SettingsStore& MachineDefaults()
{
    static PlatformSettings settings(UserLayer::NONE);
    return settings.Layered();
}

}  // namespace velior::cli
