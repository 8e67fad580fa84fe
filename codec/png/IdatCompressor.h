#pragma once

#include "codec/PngChunkWriter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Compresses the filtered rows into the zlib stream of the IDAT chunks.
class IdatCompressor
{
public:
    virtual ~IdatCompressor() = default;
    virtual void add(const uint8_t *filteredRow, std::size_t size) = 0;
    virtual void finish() = 0;
};

// The one-shot compressor holds the whole filtered image and compresses it in one call (libdeflate),
// or in parallel bands with zlib's run-length strategy for noisy filtered rows: fastest and
// smallest, but memory grows with the image. The streaming compressor keeps only a few bands in
// memory, for images too large for that. `filtered` says the rows went through PNG's
// predicting filters; `threads` (0: one per core) only changes the speed, never the output.
std::unique_ptr<IdatCompressor> makeOneShotCompressor(PngChunkWriter &out, std::size_t totalSize, int level,
                                                      bool filtered, unsigned threads);
std::unique_ptr<IdatCompressor> makeStreamingCompressor(PngChunkWriter &out, int level, bool filtered,
                                                        unsigned threads);
