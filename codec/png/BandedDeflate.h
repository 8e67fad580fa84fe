#pragma once

#include "codec/IdatCompressor.h"

#include <cstddef>
#include <memory>

// Compresses the data in independent bands of a fixed size, on several threads, and joins them
// into one zlib stream: each band is primed with the last 32 KiB of the band before it as
// dictionary and ends on a byte boundary (sync flush), so the bands simply follow one another;
// their Adler-32 values combine into the stream's. The bands depend only on the data, not on the
// number of threads, so the output is the same byte for byte whatever `threads` is. Memory holds
// a few bands, whatever the size of the image. `threads` 0 means one per processor core.
struct BandedDeflateOptions {
    int level = 6;    // zlib level
    int strategy = 0; // zlib strategy (Z_DEFAULT_STRATEGY, Z_RLE...)
    std::size_t bandSize = std::size_t(1) << 20;
    unsigned threads = 0;
};

std::unique_ptr<IdatCompressor> makeBandedDeflateCompressor(PngChunkWriter &out, const BandedDeflateOptions &options);
