// The Windows side of the settings store and the shell's folders: what only the system can show.
#include "ScratchSettings.h"
#include "core/DesktopFolder.h"
#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "core/SettingsStore.h"
#include "platform/win32/WideText.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {
// The value as another program reads it from the registry: its type and its text.
bool registryValue(const wchar_t *name, DWORD &type, std::wstring &text)
{
    wchar_t buffer[1024] = {};
    DWORD bytes = sizeof buffer;
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Kavrintel\\Valdremo", name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                     buffer, &bytes)
        != ERROR_SUCCESS)
        return false;
    text = buffer;
    return true;
}
} // namespace

TEST(SettingsStoreWin32Test, EachKeyIsAStringValueOfTheUsersKavrintelValdremoKey)
{
    ScratchSettings settings;
    Settings::WriteSetting("Text1", "C:\\Users\\Ana\\Desktop\\\xC3\x9C\xE5\x86\x99\\");
    Settings::WriteSetting("Option1", Settings::SettingTextOf(true));
    DWORD type = 0;
    std::wstring text;
    ASSERT_TRUE(registryValue(L"Text1", type, text));
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(text, L"C:\\Users\\Ana\\Desktop\\\u00DC\u5199\\");
    ASSERT_TRUE(registryValue(L"Option1", type, text));
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(text, L"True");

    // A value another program stored there is read as it stands.
    const std::wstring stored = L"D:\\Scans \u263A\\";
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Kavrintel\\Valdremo", L"LastFolder", REG_SZ,
                              stored.c_str(), DWORD((stored.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    EXPECT_EQ(Settings::ReadSetting("LastFolder", ""), Utf8FromWide(stored));
}

TEST(SettingsStoreWin32Test, AWriteTheRegistryRefusesFails)
{
    ScratchSettings settings;
    // Below a volatile key the registry refuses to create the lasting key Valdremo.
    HKEY company = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Kavrintel", 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                              nullptr, &company, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(company);
    EXPECT_THROW(Settings::WriteSetting("Text1", "C:\\out\\"), Failure);
    EXPECT_EQ(Settings::ReadSetting("Text1", "<default>"), "<default>");
}

TEST(DesktopFolderWin32Test, TheShellsDesktopInsideTheUsersProfile)
{
    const std::string desktop = Folders::GetSpecialFolderPath(Folders::SpecialFolder::Desktop);
    const std::string profile = Folders::GetSpecialFolderPath(Folders::SpecialFolder::Home);
    ASSERT_FALSE(desktop.empty());
    ASSERT_FALSE(profile.empty());
    EXPECT_EQ(GetFolderPath(desktop), WithOneTrailingSeparator(profile)) << desktop;
    EXPECT_EQ(Folders::GetDesktopFolder(), desktop + "\\");
}
