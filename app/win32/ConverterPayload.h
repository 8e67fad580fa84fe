#pragma once

#include <string>

#include <windows.h>

// The converter carried as resource CUSTOM 101, installed for one run as a file of its own under
// %TEMP% (a fresh random name, created new, never a file that was there before). After writing,
// the file is opened again with sharing that denies writing and deleting to everyone else and its
// bytes are compared with the resource through that handle, so the file that runs is the file that
// was checked. The destructor deletes it through that same handle.
class ConverterPayload
{
public:
    ConverterPayload() = default;
    ConverterPayload(const ConverterPayload &) = delete;
    ConverterPayload &operator=(const ConverterPayload &) = delete;
    ~ConverterPayload();

    // Installs the payload; on failure returns false and sets error() to a one-line reason.
    bool install();
    const std::wstring &path() const { return path_; }
    const std::wstring &error() const { return error_; }
    // Deletes the file now (also done by the destructor).
    void remove();

private:
    HANDLE held_ = INVALID_HANDLE_VALUE;
    std::wstring path_;
    std::wstring error_;
};

// The system's text for a Windows error number.
std::wstring SystemMessage(DWORD error);
