/*
 * Turns WTF-8 paths into absolute extended-length wide paths and inspects their last component, so
 * callers can open long paths and refuse device names before touching them.
 */
#include "codec/WindowsPathWin32.h"

#include "codec/WideTextWin32.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace {

bool startsWith(const std::wstring &text, const wchar_t *prefix)
{
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::wstring extendedLengthPath(const std::string &path, DWORD &error)
{
    const std::wstring wide = wideFromNarrow(path);
    // The W functions would cut a path short at an embedded null, so such a path counts as an
    // invalid name, as does an empty one.
    if (wide.empty() || wide.find(L'\0') != std::wstring::npos) {
        error = ERROR_INVALID_NAME;
        return {};
    }
    if (startsWith(wide, L"\\\\?\\") || startsWith(wide, L"\\\\.\\"))
        return wide;
    std::vector<wchar_t> full(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
        if (n == 0) {
            error = ::GetLastError();
            return {};
        }
        // GetFullPathNameW returns the length without the null when the buffer was big enough, and
        // otherwise the size it needs including the null; the loop grows the buffer until the
        // first case holds.
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n + 1);
    }
    const std::wstring absolute(full.begin(), full.end());
    if (startsWith(absolute, L"\\\\?\\") || startsWith(absolute, L"\\\\.\\"))
        return absolute;
    // A UNC path \\server\share\x becomes \\?\UNC\server\share\x.
    if (startsWith(absolute, L"\\\\"))
        return L"\\\\?\\UNC\\" + absolute.substr(2);
    return L"\\\\?\\" + absolute;
}

std::wstring lastComponent(const std::wstring &path)
{
    const auto separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool namesDevice(const std::wstring &path)
{
    if (startsWith(path, L"\\\\.\\"))
        return true;
    std::wstring base = lastComponent(path);
    // Windows treats NUL.txt and "NUL .png" as the device too, so the extension and trailing
    // spaces are dropped before comparing.
    base = base.substr(0, base.find(L'.'));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    std::transform(base.begin(), base.end(), base.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
    static const wchar_t *const reserved[] = {L"NUL", L"CON", L"PRN", L"AUX", L"CONIN$", L"CONOUT$"};
    for (const wchar_t *name : reserved)
        if (base == name)
            return true;
    // Matches COM1 to COM9 and LPT1 to LPT9; COM0 does not match.
    return base.size() == 4 && (startsWith(base, L"COM") || startsWith(base, L"LPT")) && base[3] >= L'1'
        && base[3] <= L'9';
}
