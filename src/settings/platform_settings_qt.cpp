#include <QDir>
#include <QFileInfo>

#include "settings/platform_settings.h"
#include "settings/qt_settings_store.h"

namespace velior {
namespace {

// The machine's file as the XDG base directory rules look for a configuration file: the folders of
// $XDG_CONFIG_DIRS in their order (relative ones ignored), /etc/xdg when it is unset or empty.
QString MachineFile()
{
    const QString relative = QStringLiteral("Velior/Velior.conf");
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QStringList folders = dirs.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")} : dirs.split(QLatin1Char(':'));
    for (const QString& folder : folders) {
        if (!QDir::isAbsolutePath(folder)) continue;
        const QString file = QDir(folder).filePath(relative);
        if (QFileInfo(file).isFile()) return file;
    }
    return {};
}

}  // namespace

PlatformSettings::PlatformSettings(UserLayer userLayer, const SettingsPlaces& places)
{
    const QString machineFile = places.machine.empty() ? MachineFile() : QString::fromStdString(places.machine);
    if (!machineFile.isEmpty()) machine = std::make_unique<QtSettingsStore>(machineFile);
    if (userLayer == UserLayer::REMEMBERED) user = std::make_unique<QtSettingsStore>();
    layered = std::make_unique<LayeredSettings>(NothingRemembered(), user ? *user : NothingRemembered(),
                                                machine ? *machine : NothingRemembered());
}

PlatformSettings::~PlatformSettings() = default;

}  // namespace velior
