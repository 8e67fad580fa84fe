#include "codec/OutputPlace.h"
#include "codec/WideTextWin32.h"
#include "codec/WindowsPathWin32.h"

#include <windows.h>

// The folder is known by its volume and file index, so "a.png", ".\a.png", "sub\..\a.png" and the
// short 8.3 spelling of the folder are one place; the name is case-folded, as Windows compares
// names ("photo.png" and "PHOTO.png" are one file). Links are not followed: pcx2png.exe refuses a
// link as its output anyway.
std::optional<OutputPlace> outputPlace(const std::string &path)
{
    DWORD error = 0;
    const std::wstring full = extendedLengthPath(path, error);
    const auto separator = full.find_last_of(L'\\');
    if (full.empty() || separator == std::wstring::npos)
        return std::nullopt;
    std::wstring name = full.substr(separator + 1);
    if (name.empty() || name == L"." || name == L"..")
        return std::nullopt;
    const std::wstring folder = full.substr(0, separator + 1);
    HANDLE handle =
        ::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known =
        ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    ::CharUpperBuffW(name.data(), DWORD(name.size()));
    OutputPlace place;
    place.folder = {uint64_t(info.dwVolumeSerialNumber),
                    (uint64_t(info.nFileIndexHigh) << 32) | uint64_t(info.nFileIndexLow)};
    place.name = narrowFromWide(name);
    return place;
}
