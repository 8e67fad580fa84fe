#include "core/TextCase.h"

#include "platform/win32/WideText.h"

#include <windows.h>

std::string SystemCaseFolded(std::string_view text)
{
    // The system's own lower-casing, the table its file names are compared with.
    std::wstring wide = WideFromUtf8(text);
    if (!wide.empty())
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, wide.data(), int(wide.size()), wide.data(),
                      int(wide.size()), nullptr, nullptr, 0);
    return Utf8FromWide(wide);
}
