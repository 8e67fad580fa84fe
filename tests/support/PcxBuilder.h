#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Builds PCX files byte by byte for tests, including variants no tool writes. Plain C++ (no Qt):
// every test program links it (valdremo_pcx_builder, tests/CMakeLists.txt).
struct PcxFields {
    uint8_t version = 5;
    uint8_t bits = 8;
    uint8_t planes = 1;
    uint16_t xMin = 0, yMin = 0;
    uint16_t width = 1, height = 1;
    uint16_t bytesPerLine = 0; // 0: the smallest that holds the width
    uint16_t horizontalDpi = 0, verticalDpi = 0;
    uint16_t paletteInfo = 1;
    std::array<uint8_t, 48> headerPalette{};

    uint16_t lineBytes() const { return bytesPerLine ? bytesPerLine : uint16_t((width * bits + 7) / 8); }
    std::size_t scanlineBytes() const { return std::size_t(planes) * lineBytes(); }
};

enum class PcxEncoding {
    RlePerLine,    // runs end at every scanline, as PC Paintbrush wrote them
    RleContinuous, // runs go on across scanline ends
    Raw,           // encoding byte 0, scanlines stored as they are
};

std::vector<uint8_t> pcxHeaderBytes(const PcxFields &fields, PcxEncoding encoding);
std::vector<uint8_t> rleEncode(const std::vector<uint8_t> &data, std::size_t lineLength, bool breakAtLines);

// Header + encoded pixel data; `scanlines` holds height x planes x bytesPerLine raw bytes.
std::vector<uint8_t> buildPcx(const PcxFields &fields, const std::vector<uint8_t> &scanlines,
                              PcxEncoding encoding = PcxEncoding::RlePerLine);

// Appends the 0x0C marker and 256 RGB entries (missing ones are black).
void appendTrailingPalette(std::vector<uint8_t> &file, const std::vector<std::array<uint8_t, 3>> &colours);

// Lays out palette indices (width x height, row major) as PCX scanlines for the bits and planes of `fields`.
std::vector<uint8_t> indexScanlines(const PcxFields &fields, const std::vector<uint8_t> &indices);

// Lays out RGB or RGBA pixels (interleaved) as 3 or 4 planes per scanline.
std::vector<uint8_t> planarScanlines(const PcxFields &fields, const std::vector<uint8_t> &interleaved);

// Seeded random scanline bytes for `fields` (the same on every run), each from `low` up over `spread` levels.
std::vector<uint8_t> noiseScanlines(const PcxFields &fields, unsigned seed, uint8_t low = 0, unsigned spread = 256);

// A 2 x 2 RGB image of one grey, RLE-coded a scanline per run (2 bytes each): the smallest file that converts.
std::vector<uint8_t> tinyPcx();

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> readFile(const std::string &path);
