#pragma once
// QtSettingsStore: a SettingsStore on QSettings: the user's, in the native form for organisation
// and application "Velior" (on Linux ~/.config/Velior/Velior.conf, or under $XDG_CONFIG_HOME), or
// the machine's defaults, read from a file of the same form (platform_settings.h). The user's does
// not fall back on the system's file: that is a layer of its own, each value checked on its own.
// QSettings writes the file later, from the event loop or when the store goes; a file that cannot
// be written is skipped without a word.

#include <QSettings>

#include "settings/settings_store.h"

namespace velior {

class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();
    // The file at path, in the same form; read only.
    explicit QtSettingsStore(const QString& path);

    std::optional<std::string> ReadText(std::string_view key) override;
    std::optional<std::int32_t> ReadNumber(std::string_view key) override;
    void WriteText(std::string_view key, std::string_view text) override;
    void WriteNumber(std::string_view key, std::int32_t number) override;

private:
    QSettings settings;
    bool writable = true;
};

}  // namespace velior
