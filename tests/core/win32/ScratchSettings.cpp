/*
 * Gives each test a private HKEY_CURRENT_USER. The constructor creates a key named by process id
 * and tick count, then redirects HKEY_CURRENT_USER to it for this process only. The destructor
 * undoes this.
 */
#include "ScratchSettings.h"

#include "platform/win32/WideText.h"

#include <windows.h>

// HKEY_CURRENT_USER is redirected, for this process only, to a fresh key of its own.
ScratchSettings::ScratchSettings()
    : place_("Software\\ValdremoTestSettings-" + std::to_string(GetCurrentProcessId()) + "-"
             + std::to_string(GetTickCount64()))
{
    HKEY scratch = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, WideFromUtf8(place_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch,
                    nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, scratch);
    RegCloseKey(scratch);
}

ScratchSettings::~ScratchSettings()
{
    // The redirection must be lifted first, so the deletes reach the real key holding the scratch
    // key.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, WideFromUtf8(place_).c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, WideFromUtf8(place_).c_str());
}

std::string ScratchSettings::location() const
{
    return place_;
}
