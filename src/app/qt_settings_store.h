#pragma once
// QtSettingsStore: the Qt window's SettingsStore, on QSettings in its native form for organisation
// and application "Velior" (on Linux ~/.config/Velior/Velior.conf, or under $XDG_CONFIG_HOME).
// QSettings writes the file later, from the event loop or when the store goes; a file that cannot
// be written is skipped without a word.

#include <QSettings>

#include "settings/settings_store.h"

namespace velior {

class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();

    std::optional<std::string> ReadText(std::string_view key) override;
    std::optional<std::int32_t> ReadNumber(std::string_view key) override;
    void WriteText(std::string_view key, std::string_view text) override;
    void WriteNumber(std::string_view key, std::int32_t number) override;

private:
    QSettings settings;
};

}  // namespace velior
