#pragma once

#include "codec/OutputSink.h"

#include <string>
#include <vector>

// Writes through a buffer to an open file descriptor, which it does not own. A failed write
// throws CodecError(OutputFailed) "cannot write NAME: reason".
class FileDescriptorSink : public OutputSink
{
public:
    FileDescriptorSink(int fd, std::string name);

    void write(const uint8_t *data, std::size_t size) override;
    // Writes out what the buffer holds.
    void flush();

private:
    void writeAll(const uint8_t *data, std::size_t size);

    int fd_;
    std::string name_;
    std::vector<uint8_t> buffer_;
};
