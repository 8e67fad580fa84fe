/*
 * Runs one PCX-to-PNG conversion for a test: the bytes are written into a fresh temporary folder,
 * the library converts them there, and the PNG is decoded back only when conversion succeeded.
 */
#pragma once

#include "PcxBuilder.h"
#include "PngReadback.h"
#include "codec/PcxToPng.h"

// Converts PCX bytes through the library into a temporary folder and reads the PNG back.
struct Converted {
    ConversionResult result;
    DecodedPng png;
};

inline Converted convertBytes(const std::vector<uint8_t> &pcx, const ConversionOptions &options = {})
{
    TempFolder dir;
    writeFile(dir.file("in.pcx"), pcx);
    Converted c;
    c.result = convertPcxToPng(dir.file("in.pcx"), dir.file("out.png"), options);
    // For any other code, png is left default-constructed.
    if (c.result.code == ExitCode::Converted || c.result.code == ExitCode::Truncated)
        c.png = decodePngFile(dir.file("out.png"));
    return c;
}

using Colour = std::array<uint8_t, 3>;

inline void setHeaderColours(PcxFields &fields, const std::vector<Colour> &colours)
{
    // At most 16 colours fit the header, three bytes each; extra colours are dropped.
    for (std::size_t i = 0; i < colours.size() && i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            fields.headerPalette[3 * i + c] = colours[i][c];
}
