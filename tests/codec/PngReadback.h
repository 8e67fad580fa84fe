#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a PNG file holds, read back through libpng (an independent reader) plus the raw chunk list.
struct DecodedPng {
    bool ok = false;
    std::string error;
    uint32_t width = 0, height = 0;
    uint8_t bitDepth = 0, colourType = 0;
    std::vector<std::string> chunks; // chunk types in file order
    uint32_t pixelsPerMetreX = 0, pixelsPerMetreY = 0;
    std::size_t paletteEntries = 0;
    std::vector<uint8_t> rgba; // width x height x 4, as libpng expands it

    // RGB of pixel (x, y).
    std::vector<uint8_t> rgbAt(uint32_t x, uint32_t y) const;
    // Every pixel as RGB (alpha dropped).
    std::vector<uint8_t> rgb() const;
};

DecodedPng decodePng(const std::vector<uint8_t> &file);
DecodedPng decodePngFile(const std::string &path);

// A fresh folder under the system temporary folder (or under `base`), removed with everything in it.
class TempFolder
{
public:
    TempFolder();
    explicit TempFolder(const std::string &base);
    ~TempFolder();
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    std::vector<std::string> entries() const; // names in the folder, sorted

private:
    std::string path_;
};

// The pixels of a binary PPM (P6, maxval 255) with its size.
std::vector<uint8_t> ppmPixels(const std::vector<uint8_t> &bytes, uint32_t &width, uint32_t &height);
