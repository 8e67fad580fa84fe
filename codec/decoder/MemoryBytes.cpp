/*
 * Serves reads from an in-memory copy of the bytes.
 */
#include "codec/ByteSource.h"

#include <algorithm>
#include <cstring>

std::size_t MemoryBytes::readAt(uint8_t *out, std::size_t n, uint64_t offset) const
{
    // An offset at or past the end reads as end of data and returns 0.
    if (offset >= bytes_.size())
        return 0;
    const std::size_t count = std::min<uint64_t>(n, bytes_.size() - offset);
    std::memcpy(out, bytes_.data() + offset, count);
    return count;
}
