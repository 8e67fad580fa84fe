#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The fixed 128-byte header at the start of every PCX file.
struct PcxHeader {
    static constexpr std::size_t Size = 128;

    uint8_t version = 0;      // 0, 2, 3, 4 or 5
    bool rleEncoded = true;   // encoding 1; 0 means the scanlines are stored raw
    uint8_t bitsPerPixel = 0; // per plane: 1, 2, 4 or 8
    uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t horizontalDpi = 0, verticalDpi = 0;
    std::array<uint8_t, 48> headerPalette{}; // 16 RGB triples
    uint8_t planes = 0;
    uint16_t bytesPerLine = 0; // per plane
    uint16_t paletteInfo = 0;  // 1 colour / monochrome, 2 grayscale (often 0 or garbage)

    uint32_t width = 0;
    uint32_t height = 0;

    std::size_t scanlineBytes() const { return std::size_t(planes) * bytesPerLine; }
};

// Largest image accepted, in pixels: far above any real PCX (20000 x 20000 is 4e8) and low enough
// that a forged header cannot make a conversion run for hours.
inline constexpr uint64_t MaxPcxPixels = uint64_t(1) << 30;

// Parses and checks the header. Throws CodecError(NotPcx) with a one-line reason when the bytes are
// not a PCX header or describe a layout that does not exist.
PcxHeader parsePcxHeader(const uint8_t *bytes, std::size_t size, uint64_t maxPixels = MaxPcxPixels);

// Whether the DPI fields hold a print resolution. Many writers store the picture's or the screen's
// size there instead (netpbm writes width x height, paint programs 640 x 480 and the like); those
// values are not a resolution and are left out of the PNG.
bool hasPrintResolution(const PcxHeader &header);
