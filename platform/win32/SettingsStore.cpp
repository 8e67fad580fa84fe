/*
 * Keeps string settings in the registry for the current user. ReadSetting asks a value's size,
 * then reads it, and gives back the caller's default whenever the value is missing, is not text or
 * cannot be read. WriteSetting stores the text and throws a Failure with the system's reason when
 * the registry refuses.
 */
#include "core/SettingsStore.h"

#include "core/Failure.h"
#include "platform/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

#include <windows.h>

// The current user's branch of the registry: HKEY_CURRENT_USER\Software\Kavrintel\Valdremo, one
// REG_SZ value per key.
namespace {
const wchar_t *const SettingsKey = L"Software\\Kavrintel\\Valdremo";
} // namespace

namespace Settings {

std::string ReadSetting(std::string_view key, std::string_view defaultValue)
{
    const std::wstring name = WideFromUtf8(key);
    // The value may change between asking its size and reading it; a value that grew is asked again.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD bytes = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, SettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes)
            != ERROR_SUCCESS)
            return std::string(defaultValue);
        // One wide character more than the reported size leaves room for a terminator even for a
        // value stored without one: 10 bytes give 6 characters.
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = DWORD(value.size() * sizeof(wchar_t));
        const LSTATUS status =
            RegGetValueW(HKEY_CURRENT_USER, SettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return std::string(defaultValue);
        // Cuts at the first null, so the terminator and the spare character are dropped.
        value.resize(wcsnlen(value.c_str(), value.size()));
        return Utf8FromWide(value);
    }
    // Four reads in a row each found the value grown, so the default stands.
    return std::string(defaultValue);
}

void WriteSetting(std::string_view key, std::string_view value)
{
    const std::wstring text = WideFromUtf8(value);
    // The size counts the terminating null: "abc" is 4 wide characters, 8 bytes.
    const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, SettingsKey, WideFromUtf8(key).c_str(), REG_SZ,
                                           text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t)));
    if (status != ERROR_SUCCESS)
        throw Failure("Could not write the setting " + std::string(key) + ": " + SystemErrorText(DWORD(status)));
}

} // namespace Settings
