/*
 * Gathers writes in the reserved buffer; one that would overflow it flushes first, and one at
 * least the buffer's capacity goes straight to writeAll().
 */
#include "codec/BufferedSink.h"

BufferedSink::BufferedSink(std::string name) : name_(std::move(name))
{
    buffer_.reserve(256 * 1024);
}

void BufferedSink::write(const uint8_t *data, std::size_t size)
{
    if (buffer_.size() + size > buffer_.capacity())
        flush();
    if (size >= buffer_.capacity())
        writeAll(data, size);
    else
        buffer_.insert(buffer_.end(), data, data + size);
}

void BufferedSink::flush()
{
    writeAll(buffer_.data(), buffer_.size());
    buffer_.clear();
}
