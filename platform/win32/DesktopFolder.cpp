#include "core/DesktopFolder.h"

#include "platform/win32/WideText.h"

#include <windows.h>
// After windows.h: the shell's headers build on its types.
#include <shlobj.h>

namespace Folders {

std::string GetSpecialFolderPath(SpecialFolder folder)
{
    const KNOWNFOLDERID &id = folder == SpecialFolder::Desktop ? FOLDERID_Desktop : FOLDERID_Profile;
    PWSTR path = nullptr;
    std::string result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)))
        result = Utf8FromWide(path);
    CoTaskMemFree(path);
    return result;
}

} // namespace Folders
