/*
 * Writes the PNG signature and frames each chunk into the sink as a big-endian length, four type
 * bytes, the data and a CRC-32 that covers the type and data but not the length.
 */
#include "codec/PngChunkWriter.h"

#include <libdeflate.h>

void PngChunkWriter::writeSignature()
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    sink_.write(signature, sizeof signature);
}

void PngChunkWriter::writeChunk(const char type[4], const uint8_t *data, std::size_t size)
{
    uint8_t head[8];
    putBigEndian32(head, uint32_t(size));
    for (int i = 0; i < 4; ++i)
        head[4 + i] = uint8_t(type[i]);
    // The CRC starts at the type bytes (head + 4). Data is added only when present, so an empty
    // chunk such as IEND carries the CRC of its type alone.
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (size)
        crc = libdeflate_crc32(crc, data, size);
    uint8_t tail[4];
    putBigEndian32(tail, crc);
    sink_.write(head, sizeof head);
    if (size)
        sink_.write(data, size);
    sink_.write(tail, sizeof tail);
}
