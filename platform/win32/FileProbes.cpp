#include "core/FileProbes.h"

#include "core/PathHelpers.h"
#include "core/TextCase.h"
#include "platform/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace {
// An open handle for reading what the path leads to (links followed); folders open too.
HANDLE openForAttributes(std::string_view path)
{
    return CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
} // namespace

bool FileExists(std::string_view path)
{
    if (path.empty())
        return false;
    const HANDLE handle = openForAttributes(path);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    FILETIME written{};
    const bool readable = GetFileTime(handle, nullptr, nullptr, &written) != 0;
    CloseHandle(handle);
    return readable;
}

bool IsFolder(std::string_view path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string ComparablePath(std::string_view path)
{
    // GetFullPathNameW makes the path absolute and resolves "." and ".."; NTFS ignores letter case.
    const std::wstring wide = WideFromUtf8(path);
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    const DWORD written = length == 0 ? 0 : GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    full.resize(written);
    const std::string cleaned = CleanBackslashes(written == 0 ? std::string(path) : Utf8FromWide(full));
    return CaseFolded(cleaned);
}

bool NameMayBeHidden(std::string_view)
{
    return true; // the hidden attribute is the file's own, whatever its name
}

int FileAttributesOf(std::string_view path)
{
    // The system's own value: hidden system folders read 22, junctions to them 1046.
    const std::string cut = WithoutTrailingSeparator(path); // a drive root keeps its "\"
    const DWORD attributes = cut.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WideFromUtf8(cut).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        throwFileSystemFailure(cut.empty() ? ERROR_PATH_NOT_FOUND : GetLastError(), path);
    return int(attributes);
}
