/*
 * Picks the smallest PNG form for an image already reduced to palette indices. writeSamples
 * renders each row through a table from index to sample and packs it at the target depth.
 * writeFewColourPng uses identity samples for a palette PNG; when all colours are gray it also
 * maps them to gray levels, writes both forms to memory and keeps the smaller.
 */
#include "codec/FewColourPng.h"

#include <algorithm>

namespace {

unsigned paletteDepthFor(std::size_t colours)
{
    // For example, 3 colours need 2 bits and 17 need 8.
    return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
}

bool allGray(const Palette &palette)
{
    return std::all_of(palette.begin(), palette.end(), [](Rgb c) { return c.r == c.g && c.g == c.b; });
}

// The smallest gray depth whose levels include every gray of the palette.
unsigned grayDepthFor(const Palette &palette)
{
    for (unsigned depth : {1u, 2u, 4u}) {
        // Steps are 255, 85 and 17: grays {0, 85, 255} fail at depth 1 and pass at depth 2.
        const unsigned step = 255 / ((1u << depth) - 1);
        if (std::all_of(palette.begin(), palette.end(), [&](Rgb c) { return c.r % step == 0; }))
            return depth;
    }
    return 8;
}

// Writes the image with each index replaced by `sample[index]`, packed at the format's depth.
void writeSamples(OutputSink &sink, const PngFormat &format, const std::vector<uint8_t> &indices,
                  const std::vector<uint8_t> &sample, const PngWriterOptions &options)
{
    PngWriter writer(sink, format, options);
    std::vector<uint8_t> row(format.rowBytes());
    const unsigned depth = format.bitDepth;
    const unsigned perByte = 8 / depth;
    // indices hold one byte per pixel, each row width bytes long.
    for (uint32_t y = 0; y < format.height; ++y) {
        const uint8_t *in = indices.data() + std::size_t(y) * format.width;
        if (depth == 8) {
            for (uint32_t x = 0; x < format.width; ++x)
                row[x] = sample[in[x]];
        } else {
            // The row is cleared because samples are ORed in, most significant bits first.
            std::fill(row.begin(), row.end(), uint8_t(0));
            for (uint32_t x = 0; x < format.width; ++x) {
                const unsigned shift = 8 - depth * (x % perByte + 1);
                row[x / perByte] = uint8_t(row[x / perByte] | sample[in[x]] << shift);
            }
        }
        writer.writeRow(row.data());
    }
    writer.finish();
}

} // namespace

void writeFewColourPng(OutputSink &sink, const PngFormat &rgbFormat, const Palette &palette,
                       const std::vector<uint8_t> &indices, const PngWriterOptions &options)
{
    PngFormat indexed = rgbFormat;
    indexed.colourType = PngFormat::ColourType::Indexed;
    indexed.bitDepth = uint8_t(paletteDepthFor(palette.size()));
    indexed.palette = palette;
    std::vector<uint8_t> identity(palette.size());
    for (std::size_t i = 0; i < identity.size(); ++i)
        identity[i] = uint8_t(i);
    // A colour palette has no gray form to compare, so it is written straight to the sink.
    if (!allGray(palette)) {
        writeSamples(sink, indexed, indices, identity, options);
        return;
    }

    // Gray: both forms are made, and the smaller kept (gray when they are the same size).
    PngFormat gray = rgbFormat;
    gray.colourType = PngFormat::ColourType::Gray;
    gray.bitDepth = uint8_t(grayDepthFor(palette));
    const unsigned step = 255 / ((1u << gray.bitDepth) - 1);
    std::vector<uint8_t> levels(palette.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = uint8_t(palette[i].r / step);
    MemorySink asGray, asPalette;
    writeSamples(asGray, gray, indices, levels, options);
    writeSamples(asPalette, indexed, indices, identity, options);
    const MemorySink &smaller = asGray.bytes.size() <= asPalette.bytes.size() ? asGray : asPalette;
    sink.write(smaller.bytes.data(), smaller.bytes.size());
}
