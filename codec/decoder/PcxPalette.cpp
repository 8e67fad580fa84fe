#include "codec/PcxPalette.h"

#include <algorithm>

namespace {

Rgb entry(const uint8_t *p)
{
    return Rgb{p[0], p[1], p[2]};
}

bool allSame(const Palette &colours)
{
    return std::all_of(colours.begin(), colours.end(), [&](const Rgb &c) { return c == colours[0]; });
}

// CGA 4-colour images (2 bits x 1 plane) written for the CGA keep no RGB colours. Byte 0 of the
// header palette holds the background colour (0..15) in its upper four bits, and byte 3 holds three
// flags in bits 7..5: colour burst off, palette 1 (cyan/magenta/white instead of
// green/red/brown) and high intensity.
Palette cgaPalette(const PcxHeader &h)
{
    const Palette ega = defaultEgaPalette();
    const uint8_t flags = h.headerPalette[3];
    const bool burstOff = flags & 0x80;
    const bool paletteOne = flags & 0x40;
    const bool bright = flags & 0x20;
    const unsigned offset = bright ? 8 : 0;
    Palette colours{ega[h.headerPalette[0] >> 4]};
    if (burstOff) {
        // With the colour burst off, an RGB monitor shows the third CGA palette (mode 5):
        // cyan, red, white; that is what PC Paintbrush displayed on such a screen.
        colours.insert(colours.end(), {ega[3 + offset], ega[4 + offset], ega[7 + offset]});
    } else if (paletteOne) {
        colours.insert(colours.end(), {ega[3 + offset], ega[5 + offset], ega[7 + offset]});
    } else {
        // Dim palette 0 is green, red, brown; bright is light green, light red, yellow.
        colours.insert(colours.end(), {ega[2 + offset], ega[4 + offset], ega[bright ? 14 : 6]});
    }
    return colours;
}

// A 2-bit header holding nothing but the CGA bytes (background nibble, three flag bits, all other
// bytes of the first four entries zero) is a CGA file; anything else is an RGB palette written by a
// later program.
bool looksLikeCgaHeader(const PcxHeader &h)
{
    const auto &p = h.headerPalette;
    if ((p[0] & 0x0F) != 0 || (p[3] & 0x1F) != 0)
        return false;
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11})
        if (p[i] != 0)
            return false;
    return true;
}

// The CGA settings byte alone: a header palette whose bytes after the first are all zero.
bool onlyFirstByteSet(const PcxHeader &h)
{
    return std::all_of(h.headerPalette.begin() + 1, h.headerPalette.end(), [](uint8_t b) { return b == 0; });
}

} // namespace

Palette defaultEgaPalette()
{
    return {{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
            {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
            {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
            {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
}

Palette headerPaletteColours(const PcxHeader &h)
{
    const unsigned count = 1u << (h.bitsPerPixel * h.planes);
    Palette colours;
    for (unsigned i = 0; i < count; ++i)
        colours.push_back(entry(&h.headerPalette[3 * i]));
    // Version 3 means "no palette information": PC Paintbrush 2.8 showed such files with the
    // default palette. Later programs still wrote real colours into version-3 headers, so only the
    // two-colour layout, whose header bytes meant something else then, ignores them.
    const bool noPaletteInfo = h.version == 3;

    if (h.bitsPerPixel == 1 && h.planes == 1) {
        // Monochrome. Writers that mean two particular colours store them in entries 0 and 1;
        // a header with two equal entries (typically all zero), the untouched EGA palette
        // (black, dark blue) or only the CGA foreground/background byte in its first byte means
        // plain black and white, as PC Paintbrush showed it.
        const Palette ega = defaultEgaPalette();
        if (noPaletteInfo || colours[0] == colours[1] || (colours[0] == ega[0] && colours[1] == ega[1])
            || onlyFirstByteSet(h))
            return {{0, 0, 0}, {255, 255, 255}};
        return colours;
    }
    if (h.bitsPerPixel == 2 && h.planes == 1) {
        if (looksLikeCgaHeader(h) || allSame(colours))
            return cgaPalette(h);
        return colours;
    }
    // Planar (1 bit x 2..4 planes) and packed (4 bits) images: an empty header palette (every
    // entry the same, usually all zero) is the sign of a writer that relied on the default.
    if (allSame(colours)) {
        Palette ega = defaultEgaPalette();
        ega.resize(count);
        return ega;
    }
    return colours;
}

Palette rgbTriples(const uint8_t *bytes, unsigned count)
{
    Palette colours(count);
    for (unsigned i = 0; i < count; ++i)
        colours[i] = entry(bytes + 3 * i);
    return colours;
}

Palette trailingPaletteColours(const uint8_t *bytes)
{
    Palette colours(256);
    for (unsigned i = 0; i < 256; ++i)
        colours[i] = bytes ? entry(bytes + 3 * i) : Rgb{uint8_t(i), uint8_t(i), uint8_t(i)};
    // No palette at all is a grayscale image. A marked palette is taken as written, even an
    // all-black one, as every established reader shows it.
    return colours;
}

bool isGrayRamp(const Palette &palette, unsigned bitDepth)
{
    if (palette.empty() || palette.size() > (1u << bitDepth))
        return false;
    for (unsigned i = 0; i < palette.size(); ++i) {
        const uint8_t level = grayLevel(i, bitDepth);
        if (palette[i] != Rgb{level, level, level})
            return false;
    }
    return true;
}
