// The converter installed for one run under %TEMP% as a file of its own (a fresh random name,
// created new, never a file that was there before). After writing, the file is opened again with
// sharing that denies writing and deleting to everyone else, and its bytes are compared with the
// payload through that handle, so the file that runs is the file that was checked. Dropping it
// deletes it through that same handle.
#include "core/InstalledConverter.h"

#include "core/Failure.h"
#include "platform/win32/SystemErrors.h"
#include "platform/win32/WideText.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include <windows.h>

// After windows.h, whose types it uses.
#include <bcrypt.h>

namespace {

std::wstring TempFolder()
{
    wchar_t buffer[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1)
        return {};
    return std::wstring(buffer, length);
}

std::wstring RandomName()
{
    unsigned char bytes[8];
    if (BCryptGenRandom(nullptr, bytes, sizeof bytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        return {};
    std::wstring name = L"pcx2png-";
    for (unsigned char b : bytes) {
        wchar_t hex[3];
        swprintf(hex, 3, L"%02x", b);
        name += hex;
    }
    return name + L".exe";
}

bool ReadAll(HANDLE file, std::vector<unsigned char> &out, std::size_t expected)
{
    out.assign(expected + 1, 0);
    std::size_t got = 0;
    while (got < out.size()) {
        DWORD n = 0;
        if (!ReadFile(file, out.data() + got, DWORD(out.size() - got), &n, nullptr))
            return false;
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got);
    return true;
}

[[noreturn]] void Refuse(const std::wstring &what, DWORD error = ERROR_SUCCESS)
{
    std::string text = Utf8FromWide(what);
    if (error != ERROR_SUCCESS)
        text += ": " + SystemErrorText(error);
    throw Failure(text, error == ERROR_ACCESS_DENIED ? ErrorNumber::PermissionDenied : ErrorNumber::Unspecified);
}

class HeldConverter final : public InstalledConverter
{
public:
    HeldConverter(std::wstring path, HANDLE held) : path_(std::move(path)), held_(held) {}
    ~HeldConverter() override
    {
        FILE_DISPOSITION_INFO disposition{TRUE};
        const bool marked = SetFileInformationByHandle(held_, FileDispositionInfo, &disposition, sizeof disposition);
        CloseHandle(held_);
        if (!marked)
            DeleteFileW(path_.c_str());
    }
    HeldConverter(const HeldConverter &) = delete;
    HeldConverter &operator=(const HeldConverter &) = delete;

    std::string launchPath() const override { return Utf8FromWide(path_); }

private:
    std::wstring path_;
    HANDLE held_;
};

} // namespace

std::unique_ptr<InstalledConverter> InstallConverter(std::string_view payload)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(payload.data());
    const DWORD size = DWORD(payload.size());
    if (payload.empty())
        Refuse(L"the converter inside the program cannot be read");
    const std::wstring folder = TempFolder();
    if (folder.empty())
        Refuse(L"there is no temporary folder");

    // A new file under a name nobody could know in advance; CREATE_NEW never opens what exists.
    std::wstring path;
    HANDLE written = INVALID_HANDLE_VALUE;
    DWORD createError = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 8 && written == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring name = RandomName();
        if (name.empty())
            break;
        path = folder + name;
        written = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        createError = GetLastError();
        if (written == INVALID_HANDLE_VALUE && createError != ERROR_FILE_EXISTS && createError != ERROR_ALREADY_EXISTS
            && createError != ERROR_ACCESS_DENIED)
            break;
    }
    if (written == INVALID_HANDLE_VALUE)
        Refuse(L"the converter cannot be written to " + folder, createError);
    DWORD done = 0;
    const bool ok = WriteFile(written, bytes, size, &done, nullptr) && done == size;
    const DWORD writeError = GetLastError();
    CloseHandle(written);
    if (!ok) {
        DeleteFileW(path.c_str());
        Refuse(L"the converter cannot be written to " + path, writeError);
    }

    // From here on nobody else may write, rename or delete the file; what it holds is checked
    // through this handle, which stays open until the run ends.
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileW(path.c_str());
        Refuse(L"the converter written to " + path + L" cannot be held", error);
    }
    auto converter = std::make_unique<HeldConverter>(path, held); // from here on dropped with the file
    std::vector<unsigned char> check;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(held, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        || !ReadAll(held, check, size) || check.size() != size || std::memcmp(check.data(), bytes, size) != 0)
        Refuse(L"the converter written to " + path + L" is not the one the program carries");
    return converter;
}
