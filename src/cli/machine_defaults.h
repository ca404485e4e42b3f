#pragma once
// The defaults of velior-cli's options where an administrator has set values for the machine: the
// policy's, then the machine's defaults, as the windows read them (settings/platform_settings.h);
// never what a window remembered for its user, so that a script's run does not depend on the last
// click in a window. An option given on the command line always wins. Read once, on first use.

#include "settings/settings_store.h"

namespace velior::cli {

SettingsStore& MachineDefaults();

}  // namespace velior::cli
