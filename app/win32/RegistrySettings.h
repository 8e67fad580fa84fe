#pragma once

#include <string>

// A wide-text face of the core's settings store (core/SettingsStore.h: the registry,
// HKEY_CURRENT_USER\Software\Kavrintel\Valdremo, one REG_SZ per key) for the window's callers.
// A missing key (or branch) reads as the default; a failing write throws Failure.
std::wstring ReadSetting(const std::wstring &key, const std::wstring &defaultValue);
void WriteSetting(const std::wstring &key, const std::wstring &value);

// "True"/"False", and the reading of a stored truth value (core/SettingsStore.h).
std::wstring SettingTextOf(bool value);
bool SettingToBool(const std::wstring &text);
