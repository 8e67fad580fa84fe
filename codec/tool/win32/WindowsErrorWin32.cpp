/*
 * Turns a Windows error code into message text: common codes map to fixed POSIX-style phrases, and
 * the rest go through FormatMessageW.
 */
#include "codec/WindowsErrorWin32.h"

#include "codec/WideTextWin32.h"

std::string windowsErrorText(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return "No such file or directory";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "in use by another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_FILENAME_EXCED_RANGE:
        return "File name too long";
    case ERROR_INVALID_NAME:
        return "Invalid file name";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return "Cannot allocate memory";
    case ERROR_WRITE_PROTECT:
        return "Read-only file system";
    default:
        break;
    }
    wchar_t *text = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // The system allocates the text, and it is freed with LocalFree whether or not it was used.
    std::wstring message = n && text ? std::wstring(text, n) : L"";
    ::LocalFree(text);
    // System messages end with a period and a line break; these are trimmed so the text reads well
    // after a colon in the callers' messages.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    // A code with no system text reads, for instance, Windows error 12345.
    return message.empty() ? "Windows error " + std::to_string(error) : narrowFromWide(message);
}
