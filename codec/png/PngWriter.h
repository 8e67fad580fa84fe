#pragma once

#include "codec/IdatCompressor.h"
#include "codec/OutputSink.h"
#include "codec/PngChunkWriter.h"
#include "codec/PngFormat.h"
#include "codec/PngRowFilter.h"

#include <cstddef>
#include <cstdint>
#include <memory>

struct PngWriterOptions {
    // Images whose filtered data is at most this size are compressed in one go with libdeflate;
    // larger ones stream through zlib so that memory stays proportional to the width.
    std::size_t oneShotLimit = 32u << 20;
    int oneShotLevel = 6; // libdeflate level
    // 8-bit palette rows: level 4 is a third faster than 6 and its PNG is 1.7 % larger, still within
    // 0.5 % of GraphicsMagick, netpbm and Pillow (1600x1200 photo); 16-colour rows lose 4.5 % below 6.
    int eightBitPaletteLevel = 4;
    // That level is for 8-bit palette images of more filtered data than this; smaller ones take
    // oneShotLevel, for a PNG 3 % smaller at a few milliseconds at most (640x480 photo: 2.6 ms at
    // level 4, 4.1 ms at 6; 1.026 times GraphicsMagick's PNG at 4, 0.99 at 6).
    std::size_t eightBitPaletteFastAbove = 1u << 20;
    // zlib level of the streamed bands. Where matching wins on filtered rows (Z_FILTERED), level 4
    // is 3.6 times faster than 6 for a PNG 3 % larger (20000x600 photo tiles; 2 % smaller on the
    // 1600x1200 photo).
    int streamingLevel = 4;
    // Threads that compress bands of big images; 0: one per core. The output is the same for any.
    unsigned threads = 0;
};

// Writes a PNG row by row: signature, IHDR, PLTE, pHYs, IDAT..., IEND.
class PngWriter
{
public:
    PngWriter(OutputSink &sink, const PngFormat &format, const PngWriterOptions &options = {});

    // One unfiltered row of format.rowBytes() bytes; exactly format.height rows, then finish().
    void writeRow(const uint8_t *row);
    // `count` rows of zero bytes (index 0, black or transparent), at the cost of what they
    // compress to rather than of their size.
    void writeBlankRows(uint32_t count);
    void finish();

    // Size of the filtered image data (what deflate sees).
    static uint64_t filteredSize(const PngFormat &format) { return uint64_t(format.height) * (format.rowBytes() + 1); }

private:
    void writeHeaderChunks(const PngFormat &format);

    PngChunkWriter chunks_;
    PngRowFilter filter_;
    std::unique_ptr<IdatCompressor> compressor_;
    std::size_t rowBytes_;
};
