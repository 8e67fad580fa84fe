/*
 * Extracts the converter carried as a program resource into a new, randomly named file in the
 * temporary folder and keeps it open for the run. install() writes the resource bytes and reopens
 * the file with a handle that lets others only read. It then compares the bytes read through that
 * handle with the resource. On any failure it sets error_, clears path_ and returns false. held_
 * and path_ are shared with remove(), which the destructor calls and which deletes the file
 * through held_. SystemMessage turns a Windows error number into text for these messages and for
 * the process launcher.
 */
#include "ConverterPayload.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include <bcrypt.h>

namespace {
constexpr int PayloadId = 101;

std::wstring TempFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    // GetTempPathW returns the length without the terminator when the path fits, or the size it
    // needs when it does not, so zero or anything above MAX_PATH + 1 means failure or no fit.
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1)
        return {};
    return std::wstring(buffer, length);
}

std::wstring RandomName()
{
    // Eight random bytes give a sixteen-digit hex name after a fixed prefix. If the system
    // generator fails, the empty name makes install() stop trying.
    unsigned char bytes[8];
    if (BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return {};
    std::wstring name = L"pcx2png-";
    for (unsigned char b : bytes) {
        wchar_t hex[3];
        // Each byte becomes two lowercase hex digits, and the third slot holds the terminator.
        swprintf(hex, 3, L"%02x", b);
        name += hex;
    }
    return name + L".exe";
}

bool ReadAll(HANDLE file, std::vector<unsigned char> &out, std::size_t expected)
{
    // One byte more than expected is asked for, so a longer file reads back longer. For expected
    // 1000 the buffer holds 1001, and a 1001-byte read fails install()'s size check.
    out.assign(expected + 1, 0);
    std::size_t got = 0;
    while (got < out.size()) {
        DWORD n = 0;
        if (!ReadFile(file, out.data() + got, DWORD(out.size() - got), &n, nullptr))
            return false;
        // Zero bytes read is end of file, and the buffer is then cut to what arrived.
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got);
    return true;
}
} // namespace

std::wstring SystemMessage(DWORD error)
{
    wchar_t *text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // Without system text for the number it falls back to "error " and the number. LocalFree
    // releases the buffer that FormatMessageW allocated.
    std::wstring message = text ? text : L"error " + std::to_wstring(error);
    LocalFree(text);
    // Trailing line breaks and periods are dropped so the text fits inside a sentence; "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return message;
}

ConverterPayload::~ConverterPayload()
{
    remove();
}

bool ConverterPayload::install()
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(PayloadId), L"CUSTOM");
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const auto *bytes = loaded ? static_cast<const unsigned char *>(LockResource(loaded)) : nullptr;
    const DWORD size = resource ? SizeofResource(nullptr, resource) : 0;
    if (!bytes || size == 0) {
        error_ = L"the converter inside the program cannot be read";
        return false;
    }
    const std::wstring folder = TempFolder();
    if (folder.empty()) {
        error_ = L"there is no temporary folder";
        return false;
    }

    // A new file under a name nobody could know in advance; CREATE_NEW never opens what exists.
    HANDLE written = INVALID_HANDLE_VALUE;
    // Up to eight names are tried. A name that exists or is denied gets a fresh name, and any
    // other error ends the loop and is reported from GetLastError.
    for (int attempt = 0; attempt < 8 && written == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring name = RandomName();
        if (name.empty())
            break;
        path_ = folder + name;
        written = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (written == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS
            && GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED)
            break;
    }
    if (written == INVALID_HANDLE_VALUE) {
        error_ = L"the converter cannot be written to " + folder + L": " + SystemMessage(GetLastError());
        path_.clear();
        return false;
    }
    DWORD done = 0;
    const bool ok = WriteFile(written, bytes, size, &done, nullptr) && done == size;
    // The write's error is taken before CloseHandle can change the last error.
    const DWORD writeError = GetLastError();
    CloseHandle(written);
    if (!ok) {
        // A partly written file is deleted by name, since no handle to it is held yet.
        DeleteFileW(path_.c_str());
        error_ = L"the converter cannot be written to " + path_ + L": " + SystemMessage(writeError);
        path_.clear();
        return false;
    }

    // From here on nobody else may write, rename or delete the file; what it holds is checked
    // through this handle, which stays open until the run ends.
    held_ = CreateFileW(path_.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held_ == INVALID_HANDLE_VALUE) {
        error_ = L"the converter written to " + path_ + L" cannot be held: " + SystemMessage(GetLastError());
        path_.clear();
        return false;
    }
    std::vector<unsigned char> check;
    BY_HANDLE_FILE_INFORMATION info{};
    // The check refuses a reparse point and compares size and bytes with the resource through
    // held_. Reading starts at offset zero because the handle is new.
    if (!GetFileInformationByHandle(held_, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        || !ReadAll(held_, check, size) || check.size() != size || std::memcmp(check.data(), bytes, size) != 0) {
        error_ = L"the converter written to " + path_ + L" is not the one the program carries";
        CloseHandle(held_);
        held_ = INVALID_HANDLE_VALUE;
        path_.clear();
        return false;
    }
    return true;
}

void ConverterPayload::remove()
{
    // Nothing is held after a failed install or an earlier remove, so a second call, such as the
    // destructor's, does nothing.
    if (held_ == INVALID_HANDLE_VALUE)
        return;
    // Marking the file for deletion through held_ deletes it when that handle closes. If marking
    // fails, the file is deleted by path after the handle is closed.
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(held_, FileDispositionInfo, &disposition, sizeof disposition)) {
        CloseHandle(held_);
        held_ = INVALID_HANDLE_VALUE;
        DeleteFileW(path_.c_str());
    } else {
        CloseHandle(held_);
        held_ = INVALID_HANDLE_VALUE;
    }
    path_.clear();
}
