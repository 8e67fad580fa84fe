#pragma once

#include "codec/OutputSink.h"

#include <cstddef>
#include <cstdint>

// Frames PNG chunks: length, type, data, CRC-32 of type and data.
class PngChunkWriter
{
public:
    explicit PngChunkWriter(OutputSink &sink) : sink_(sink) {}

    void writeSignature();
    void writeChunk(const char type[4], const uint8_t *data, std::size_t size);

private:
    OutputSink &sink_;
};

inline void putBigEndian32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
