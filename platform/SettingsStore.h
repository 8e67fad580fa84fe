#pragma once

#include <QString>

// The per-user store of named text values: application "Kavrintel", section "Valdremo".
// Nothing is cached; every read goes to the store. A QString face of core/SettingsStore.h for the
// Qt callers.

// The stored value of key, or defaultValue when the key does not exist.
QString ReadSetting(const QString &key, const QString &defaultValue);

// Stores value under key. Throws Failure when the value does not reach the store.
void WriteSetting(const QString &key, const QString &value);

// Truth values are stored as "True" and "False".
QString SettingTextOf(bool value);

// "True"/"False" in any letter case, or any number (zero is false). Anything else throws Failure
// ("Type mismatch").
bool SettingToBool(const QString &text);
