#include "codec/CodecError.h"
#include "codec/InputFile.h"
#include "codec/WindowsErrorWin32.h"
#include "codec/WindowsPathWin32.h"

#include <algorithm>

#include <windows.h>

namespace {

[[noreturn]] void refuse(const std::string &reason)
{
    throw CodecError(ExitCode::InputUnreadable, reason);
}

[[noreturn]] void failToOpen(DWORD error)
{
    refuse("cannot open: " + windowsErrorText(error));
}

HANDLE handleOf(std::intptr_t h)
{
    return reinterpret_cast<HANDLE>(h);
}

} // namespace

// The type is judged on a handle that may only read attributes (opening it touches no device and
// reads nothing); the file is then reopened for reading through that very handle, so the file read
// is the file judged. Others may read it meanwhile, but not change it.
InputFile::InputFile(const std::string &path)
{
    DWORD error = 0;
    const std::wstring full = extendedLengthPath(path, error);
    if (full.empty())
        failToOpen(error);
    if (namesDevice(full))
        refuse("not a regular file");
    HANDLE probe =
        ::CreateFileW(full.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        failToOpen(::GetLastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(probe, &info);
    const DWORD type = ::GetFileType(probe);
    if (!known || type != FILE_TYPE_DISK) {
        ::CloseHandle(probe);
        refuse("not a regular file");
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        ::CloseHandle(probe);
        refuse("is a folder");
    }
    HANDLE file = ::ReOpenFile(probe, GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN);
    error = ::GetLastError();
    ::CloseHandle(probe);
    if (file == INVALID_HANDLE_VALUE)
        failToOpen(error);
    handle_ = reinterpret_cast<std::intptr_t>(file);
    size_ = uint64_t(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    identity_ = {info.dwVolumeSerialNumber, uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
}

InputFile::~InputFile()
{
    ::CloseHandle(handleOf(handle_));
}

std::size_t InputFile::readAt(uint8_t *out, std::size_t n, uint64_t offset) const
{
    OVERLAPPED at{};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD got = 0;
    if (!::ReadFile(handleOf(handle_), out, DWORD(std::min<std::size_t>(n, 1u << 30)), &got, &at)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        throw CodecError(ExitCode::InputUnreadable, "read error: " + windowsErrorText(error));
    }
    return got;
}
