#include "core/ProgramFolder.h"

#include "core/PathHelpers.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace Folders {

std::string ExecutableFolder()
{
    // The module's full name; a path longer than the buffer is asked again with a bigger one.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
    return WithoutTrailingSeparator(GetFolderPath(Utf8FromWide(path)));
}

} // namespace Folders
