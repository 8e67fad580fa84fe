/*
 * Reads and writes named text settings through a new QSettings on each call, with each key placed
 * under the section name. Writes are synced at once and checked, so a failed write surfaces as a
 * Failure.
 */
#include "core/SettingsStore.h"

#include "core/Failure.h"

#include <QSettings>

// QSettings' per-user store of application "Kavrintel": ~/.config/Kavrintel.conf (below
// $XDG_CONFIG_HOME when set), the keys in its section [Valdremo].
namespace {
const QString applicationName = QStringLiteral("Kavrintel");
const QString sectionName = QStringLiteral("Valdremo");

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString settingPath(std::string_view key)
{
    return sectionName + QLatin1Char('/') + fromUtf8(key);
}
} // namespace

namespace Settings {

std::string ReadSetting(std::string_view key, std::string_view defaultValue)
{
    QSettings store(QSettings::UserScope, applicationName);
    const QVariant value = store.value(settingPath(key));
    // Only an absent key gives an invalid QVariant, so a stored empty value is returned as empty
    // and not replaced by the default.
    if (!value.isValid())
        return std::string(defaultValue);
    return value.toString().toStdString();
}

void WriteSetting(std::string_view key, std::string_view value)
{
    QSettings store(QSettings::UserScope, applicationName);
    store.setValue(settingPath(key), fromUtf8(value));
    store.sync();
    if (store.status() != QSettings::NoError)
        throw Failure("Could not write the setting " + std::string(key) + " to " + store.fileName().toStdString());
}

} // namespace Settings
