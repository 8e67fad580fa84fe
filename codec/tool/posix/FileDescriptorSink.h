#pragma once

#include "codec/BufferedSink.h"

#include <string>

// Writes through a buffer to an open file descriptor, which it does not own.
class FileDescriptorSink final : public BufferedSink
{
public:
    FileDescriptorSink(int fd, std::string name) : BufferedSink(std::move(name)), fd_(fd) {}

private:
    void writeAll(const uint8_t *data, std::size_t size) override;

    int fd_;
};
