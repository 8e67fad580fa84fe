#pragma once

#include "codec/OutputSink.h"

#include <string>
#include <vector>

#include <windows.h>

// Writes through a buffer to an open Windows handle, which it does not own. A failed write throws
// CodecError(OutputFailed) "cannot write NAME: reason".
class HandleSink : public OutputSink
{
public:
    HandleSink(HANDLE handle, std::string name);

    void write(const uint8_t *data, std::size_t size) override;
    // Writes out what the buffer holds.
    void flush();

private:
    void writeAll(const uint8_t *data, std::size_t size);

    HANDLE handle_;
    std::string name_;
    std::vector<uint8_t> buffer_;
};
