/*
 * Writes a buffer's bytes to a Windows handle in chunks, throwing OutputFailed at the first failed
 * write.
 */
#include "codec/HandleSinkWin32.h"

#include "codec/CodecError.h"
#include "codec/WindowsErrorWin32.h"

#include <algorithm>

void HandleSink::writeAll(const uint8_t *p, std::size_t left)
{
    while (left > 0) {
        DWORD written = 0;
        // Each call asks for at most 1 GiB, since WriteFile takes a 32-bit count.
        if (!::WriteFile(handle_, p, DWORD(std::min<std::size_t>(left, 1u << 30)), &written, nullptr))
            throw CodecError(ExitCode::OutputFailed,
                             "cannot write " + name() + ": " + windowsErrorText(::GetLastError()));
        p += written;
        left -= written;
    }
}
