#pragma once

#include <string>

// The per-user settings under HKEY_CURRENT_USER\Software\Kavrintel\Valdremo, one REG_SZ per key.
// A missing key (or branch) reads as the default; a failing write throws Failure.
std::wstring ReadSetting(const std::wstring &key, const std::wstring &defaultValue);
void WriteSetting(const std::wstring &key, const std::wstring &value);

// "True"/"False", and the reading of a stored truth value: True and False in any letter case, or a
// number (zero is false). Any other text throws Failure.
std::wstring SettingTextOf(bool value);
bool SettingToBool(const std::wstring &text);
