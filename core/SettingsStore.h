#pragma once

#include <string>
#include <string_view>

// The per-user store of named text values (UTF-8): application "Kavrintel", section "Valdremo".
// Nothing is cached; every read goes to the store. Implemented once per system
// (platform/<system>/SettingsStore.cpp); the truth-value rules are the core's own.
namespace Settings {

// The stored value of key, or defaultValue when the key (or the whole store) does not exist.
std::string ReadSetting(std::string_view key, std::string_view defaultValue);

// Stores value under key, creating the application and section entries when needed. Throws
// Failure when the value does not reach the store.
void WriteSetting(std::string_view key, std::string_view value);

// Truth values are stored as "True" and "False".
std::string SettingTextOf(bool value);

// "True"/"False" in any letter case, or any finite number, blanks around it allowed (zero is
// false). Anything else throws Failure with TypeMismatch ("Type mismatch").
bool SettingToBool(std::string_view text);

} // namespace Settings
