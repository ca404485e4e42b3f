#include "settings/qt_settings_store.h"

#include <limits>

namespace velior {
namespace {

QString Key(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velior"), QStringLiteral("Velior"))
{
    settings.setFallbacksEnabled(false);
}

QtSettingsStore::QtSettingsStore(const QString& path) : settings(path, QSettings::IniFormat), writable(false) {}

std::optional<std::string> QtSettingsStore::ReadText(std::string_view key)
{
    // A text read back from the file is a QString; a list ("a, b" unquoted), a byte array or any
    // other type is not a text of ours.
    const QVariant value = settings.value(Key(key));
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    std::string text = value.toString().toStdString();
    if (text.size() > kMaxStoredText) return std::nullopt;
    return text;
}

std::optional<std::int32_t> QtSettingsStore::ReadNumber(std::string_view key)
{
    const QVariant value = settings.value(Key(key));
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
        case QMetaType::QString:  // as the file holds it: decimal digits, a sign at most
            number = value.toString().toLongLong(&ok, 10);
            break;
        case QMetaType::Int:  // written in this run and not yet read back from the file
        case QMetaType::LongLong:
            number = value.toLongLong(&ok);
            break;
        default:
            return std::nullopt;
    }
    if (!ok || number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

void QtSettingsStore::WriteText(std::string_view key, std::string_view text)
{
    if (!writable) return;
    settings.setValue(Key(key), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtSettingsStore::WriteNumber(std::string_view key, std::int32_t number)
{
    if (!writable) return;
    settings.setValue(Key(key), number);
}

}  // namespace velior
