#pragma once

#include "codec/FileByteReader.h"

#include <cstddef>
#include <cstdint>

// Produces the raw scanlines of a PCX image (planes x bytes-per-line bytes each) from RLE-encoded
// or uncompressed pixel data.
//
// The data is read as one continuous stream: a run may go on past the end of a scanline (or a
// plane) and its remainder starts the next one. PC Paintbrush always broke runs at the end of each
// scanline, but several other writers did not; carrying the run over decodes both kinds exactly.
class ScanlineReader
{
public:
    ScanlineReader(FileByteReader &source, bool rleEncoded) : source_(source), rle_(rleEncoded) {}

    // Fills n bytes; returns how many came from the file (fewer only when the data ran out).
    std::size_t readScanline(uint8_t *out, std::size_t n);

    // File offset just after the bytes consumed so far, counting a pending run as consumed.
    uint64_t dataEnd() const { return source_.offset(); }

private:
    FileByteReader &source_;
    bool rle_;
    uint8_t pendingValue_ = 0;
    std::size_t pendingCount_ = 0;
};
