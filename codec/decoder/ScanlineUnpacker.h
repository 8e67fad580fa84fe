#pragma once

#include "codec/PcxHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Turns one raw PCX scanline (all planes, padding included) into one unfiltered PNG row.
// Indexed layouts give palette indices packed at the PNG bit depth chosen for the image (1, 2, 4 or
// 8); 8 bits x 3 or 4 planes give interleaved RGB or RGBA. Padding bytes and bits are dropped.
class ScanlineUnpacker
{
public:
    ScanlineUnpacker(const PcxHeader &header, unsigned pngBitDepth);

    void unpack(const uint8_t *scanline, uint8_t *pngRow);

    // The largest palette index on an 8-bit scanline.
    static uint8_t maxIndex(const uint8_t *scanline, std::size_t width);

private:
    void unpackPlanarNibbles(const uint8_t *scanline, uint8_t *pngRow) const;
    void unpackIndices(const uint8_t *scanline);
    void packIndices(uint8_t *pngRow) const;

    uint32_t width_;
    unsigned bits_, planes_;
    std::size_t bytesPerLine_;
    unsigned depth_;
    std::size_t rowBytes_;
    bool copyAsIs_;
    std::vector<uint8_t> indices_; // one byte per pixel, rounded up to whole bytes of 8 pixels
};
