/*
 * Sends text to a standard handle, as UTF-16 to a console and as the raw bytes anywhere else.
 */
#include "codec/ConsoleTextWin32.h"

#include "codec/WideTextWin32.h"

void writeConsoleText(DWORD which, const std::string &text)
{
    HANDLE h = ::GetStdHandle(which);
    if (h == INVALID_HANDLE_VALUE || h == nullptr || text.empty())
        return;
    DWORD mode = 0;
    // A character device counts as a console only when GetConsoleMode succeeds on it.
    if (::GetFileType(h) == FILE_TYPE_CHAR && ::GetConsoleMode(h, &mode)) {
        const std::wstring wide = wideFromNarrow(text);
        DWORD written = 0;
        ::WriteConsoleW(h, wide.data(), DWORD(wide.size()), &written, nullptr);
        return;
    }
    const char *p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        DWORD written = 0;
        // A failed or empty write ends the loop, and the rest of the text is dropped without
        // notice.
        if (!::WriteFile(h, p, DWORD(left), &written, nullptr) || written == 0)
            return;
        p += written;
        left -= written;
    }
}
