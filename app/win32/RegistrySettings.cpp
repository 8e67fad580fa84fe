/*
 * Converts each key, default and value between wide text and UTF-8 around the core settings
 * store's functions of the same names, so the window's code keeps wide strings while the store
 * works in UTF-8.
 */
#include "RegistrySettings.h"

#include "core/SettingsStore.h"
#include "platform/win32/WideText.h"

std::wstring ReadSetting(const std::wstring &key, const std::wstring &defaultValue)
{
    return WideFromUtf8(Settings::ReadSetting(Utf8FromWide(key), Utf8FromWide(defaultValue)));
}

void WriteSetting(const std::wstring &key, const std::wstring &value)
{
    Settings::WriteSetting(Utf8FromWide(key), Utf8FromWide(value));
}

std::wstring SettingTextOf(bool value)
{
    return WideFromUtf8(Settings::SettingTextOf(value));
}

bool SettingToBool(const std::wstring &text)
{
    return Settings::SettingToBool(Utf8FromWide(text));
}
