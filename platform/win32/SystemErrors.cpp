/*
 * Turns Windows error codes into readable text and into the program's Failure.
 * throwFileSystemFailure maps codes it knows to PermissionDenied or PathNotFound and uses
 * SystemErrorText only for the rest.
 */
#include "platform/win32/SystemErrors.h"

#include "core/Failure.h"
#include "platform/win32/WideText.h"

#include <windows.h>

std::string SystemErrorText(unsigned long error)
{
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // When the system has no text for the code, the message is "Error " and the number, e.g.
    // "Error 1234".
    std::wstring message = length > 0 && text ? std::wstring(text, length) : L"Error " + std::to_wstring(error);
    LocalFree(text);
    // Trailing line breaks and a final period are cut so the text reads well after ": ": "Access
    // is denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return Utf8FromWide(message);
}

void throwFileSystemFailure(unsigned long error, std::string_view path)
{
    const std::string shown(path);
    switch (error) {
    case ERROR_ACCESS_DENIED:
    // A file held open by another program is reported to the user as denied permission.
    case ERROR_SHARING_VIOLATION:
        throw Failure("Permission denied: " + shown, ErrorNumber::PermissionDenied);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_NOT_READY:
        throw Failure("Path not found: " + shown, ErrorNumber::PathNotFound);
    default:
        throw Failure(shown + ": " + SystemErrorText(error));
    }
}
