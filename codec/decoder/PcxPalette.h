#pragma once

#include "codec/PcxHeader.h"
#include "codec/PngFormat.h"

#include <cstdint>
#include <vector>

// The 16 colours of the EGA/VGA text-mode palette, which PC Paintbrush used when a file carried no
// palette of its own.
Palette defaultEgaPalette();

// The colours of an indexed-colour image whose palette lives in the header (up to 16 colours:
// 1-bit monochrome, CGA 4-colour, planar and packed 16-colour layouts).
Palette headerPaletteColours(const PcxHeader &header);

// The 256-colour palette stored after the pixel data (768 bytes that follow the 0x0C marker), or
// a gray ramp when the file has none.
Palette trailingPaletteColours(const uint8_t *bytes768OrNull);

// `count` RGB triples as they stand.
Palette rgbTriples(const uint8_t *bytes, unsigned count);

// True when palette entry i is exactly the gray level of i at this bit depth for every entry,
// so the image can be stored as grayscale without changing any pixel.
bool isGrayRamp(const Palette &palette, unsigned bitDepth);
