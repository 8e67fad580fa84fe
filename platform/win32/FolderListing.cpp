#include "core/FolderListing.h"

#include "core/PathHelpers.h"
#include "platform/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

#include <memory>

#include <windows.h>

namespace {
bool isSelfOrParent(const wchar_t *name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// The path in the form that names exactly this file: a full path gets the "\\?\" prefix, which
// also keeps a name such as "CON" or "NUL" from reaching a device. Relative paths and paths with
// "." or ".." steps stay as they are (the prefix would take those literally).
std::wstring exactPath(std::string_view path)
{
    std::wstring wide = WideFromUtf8(path);
    for (wchar_t &c : wide)
        if (c == L'/')
            c = L'\\';
    if (wide.find(L"\\.\\") != std::wstring::npos || wide.find(L"\\..\\") != std::wstring::npos
        || wide.ends_with(L"\\..") || wide.ends_with(L"\\.") || wide.starts_with(L"\\\\?\\"))
        return wide;
    if (wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\')
        return L"\\\\?\\" + wide;
    if (wide.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + wide.substr(2);
    return wide;
}

// The name as UTF-8 when it converts back to exactly the same UTF-16 (an unpaired surrogate does not).
bool nameAsText(const wchar_t *name, std::string &text)
{
    const std::wstring_view wide(name);
    text = Utf8FromWide(wide);
    return WideFromUtf8(text) == wide;
}

bool identityOf(HANDLE handle, FolderIdentity &identity)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    identity = {info.dwVolumeSerialNumber, (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    return true;
}

bool identityAt(const std::wstring &path, FolderIdentity &identity)
{
    // Links and junctions followed: the identity is the folder's they lead to.
    const HANDLE handle =
        CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = identityOf(handle, identity);
    CloseHandle(handle);
    return known;
}

// True when the file can be opened for reading and is a file on a disk (not a device or pipe).
bool canOpenForReading(const std::wstring &path)
{
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool file = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info)
        && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(handle);
    return file;
}

// Calls visit(data) for every entry of folder except "." and "..", in the file system's order.
// Throws like ListFolder when the folder cannot be listed or read to the end.
template <typename Visit> void forEachEntry(std::string_view folder, Visit visit)
{
    if (folder.empty())
        throwFileSystemFailure(ERROR_PATH_NOT_FOUND, folder);
    const std::wstring pattern = exactPath(WithOneTrailingSeparator(folder, PathStyle::Windows)) + L"*";
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                         FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        throwFileSystemFailure(GetLastError(), folder);
    std::unique_ptr<void, BOOL (*)(HANDLE)> closing(find, FindClose);
    do {
        if (!isSelfOrParent(data.cFileName))
            visit(data);
    } while (FindNextFileW(find, &data));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES)
        throwFileSystemFailure(error, folder);
}
} // namespace

bool FolderIdentityOf(std::string_view path, FolderIdentity &identity)
{
    return !path.empty() && identityAt(exactPath(path), identity);
}

std::vector<FolderEntry> ListFolder(std::string_view folder, ListedEntries which)
{
    const std::wstring prefix = exactPath(WithOneTrailingSeparator(folder, PathStyle::Windows));
    std::vector<FolderEntry> entries;
    forEachEntry(folder, [&](const WIN32_FIND_DATAW &data) {
        FolderEntry entry;
        // A link or junction to a folder carries the folder bit itself; it is entered like the folder.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            entry.isFolder = identityAt(prefix + data.cFileName, entry.identity);
        if ((entry.isFolder || which == ListedEntries::All) && nameAsText(data.cFileName, entry.name))
            entries.push_back(std::move(entry));
    });
    return entries;
}

std::vector<std::string> ListOpenableFiles(std::string_view folder,
                                           const std::function<bool(std::string_view name)> &nameFilter)
{
    const std::wstring prefix = exactPath(WithOneTrailingSeparator(folder, PathStyle::Windows));
    std::vector<std::string> names;
    forEachEntry(folder, [&](const WIN32_FIND_DATAW &data) {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return;
        std::string name;
        if (nameAsText(data.cFileName, name) && nameFilter(name) && canOpenForReading(prefix + data.cFileName))
            names.push_back(std::move(name));
    });
    return names;
}
