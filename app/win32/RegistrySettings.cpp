#include "RegistrySettings.h"

#include "core/Failure.h"

#include <cwctype>

#include <windows.h>

namespace {
const wchar_t *const SettingsKey = L"Software\\Kavrintel\\Valdremo";

std::string Narrow(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? char(c) : '?';
    return out;
}
} // namespace

std::wstring ReadSetting(const std::wstring &key, const std::wstring &defaultValue)
{
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, key.c_str(), RRF_RT_REG_SZ, &type, nullptr, &bytes)
        != ERROR_SUCCESS)
        return defaultValue;
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = DWORD(value.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, key.c_str(), RRF_RT_REG_SZ, &type, value.data(), &bytes)
        != ERROR_SUCCESS)
        return defaultValue;
    value.resize(wcsnlen(value.c_str(), value.size()));
    return value;
}

void WriteSetting(const std::wstring &key, const std::wstring &value)
{
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, key.c_str(), REG_SZ, value.c_str(),
                                           DWORD((value.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        throw Failure("Could not write the setting " + Narrow(key) + " (error " + std::to_string(status) + ")");
}

std::wstring SettingTextOf(bool value)
{
    return value ? L"True" : L"False";
}

bool SettingToBool(const std::wstring &text)
{
    std::wstring lower;
    for (wchar_t c : text)
        lower += wchar_t(std::towlower(c));
    if (lower == L"true")
        return true;
    if (lower == L"false")
        return false;
    wchar_t *end = nullptr;
    const double number = wcstod(text.c_str(), &end);
    if (!text.empty() && end && *end == L'\0' && !std::iswspace(text[0]))
        return number != 0;
    throw Failure("Type mismatch");
}
