#include "platform/SettingsStore.h"

#include "core/SettingsStore.h"

// The Qt-typed face of the core's settings store, for the callers that still speak QString.

QString ReadSetting(const QString &key, const QString &defaultValue)
{
    return QString::fromStdString(Settings::ReadSetting(key.toStdString(), defaultValue.toStdString()));
}

void WriteSetting(const QString &key, const QString &value)
{
    Settings::WriteSetting(key.toStdString(), value.toStdString());
}

QString SettingTextOf(bool value)
{
    return QString::fromStdString(Settings::SettingTextOf(value));
}

bool SettingToBool(const QString &text)
{
    return Settings::SettingToBool(text.toStdString());
}
