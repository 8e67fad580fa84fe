#include "codec/HandleSinkWin32.h"

#include "codec/CodecError.h"
#include "codec/WindowsErrorWin32.h"

#include <algorithm>

HandleSink::HandleSink(HANDLE handle, std::string name) : handle_(handle), name_(std::move(name))
{
    buffer_.reserve(256 * 1024);
}

void HandleSink::write(const uint8_t *data, std::size_t size)
{
    if (buffer_.size() + size > buffer_.capacity())
        flush();
    if (size >= buffer_.capacity())
        writeAll(data, size);
    else
        buffer_.insert(buffer_.end(), data, data + size);
}

void HandleSink::flush()
{
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void HandleSink::writeAll(const uint8_t *p, std::size_t left)
{
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteFile(handle_, p, DWORD(std::min<std::size_t>(left, 1u << 30)), &written, nullptr))
            throw CodecError(ExitCode::OutputFailed,
                             "cannot write " + name_ + ": " + windowsErrorText(::GetLastError()));
        p += written;
        left -= written;
    }
}
