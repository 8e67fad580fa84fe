#pragma once

#include "codec/PngChunkWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Compresses the filtered rows into the zlib stream of the IDAT chunks.
class IdatCompressor {
public:
    virtual ~IdatCompressor() = default;
    virtual void add(const uint8_t* filteredRow, std::size_t size) = 0;
    virtual void finish() = 0;
};

// libdeflate compresses the whole image in one call: fastest and smallest, but it holds the filtered
// image and its compressed form in memory. The zlib stream keeps only its window and a small
// buffer, for images too large for that.
std::unique_ptr<IdatCompressor> makeOneShotCompressor(PngChunkWriter& out, std::size_t totalSize, int level);
std::unique_ptr<IdatCompressor> makeStreamingCompressor(PngChunkWriter& out, int level, bool filtered);
