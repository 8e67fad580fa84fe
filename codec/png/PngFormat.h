#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};
using Palette = std::vector<Rgb>;

// Gray level of index i in a PNG grayscale image of the given bit depth.
inline uint8_t grayLevel(unsigned index, unsigned bitDepth)
{
    return uint8_t(index * 255u / ((1u << bitDepth) - 1u));
}

// What the PNG writer needs to know about an image.
struct PngFormat {
    enum class ColourType : uint8_t { Gray = 0, Rgb = 2, Indexed = 3, Rgba = 6 };

    uint32_t width = 0;
    uint32_t height = 0;
    ColourType colourType = ColourType::Rgb;
    uint8_t bitDepth = 8;
    Palette palette;            // Indexed only
    uint16_t horizontalDpi = 0; // written as pHYs when both are set
    uint16_t verticalDpi = 0;

    unsigned channels() const
    {
        switch (colourType) {
        case ColourType::Rgb:
            return 3;
        case ColourType::Rgba:
            return 4;
        default:
            return 1;
        }
    }
    std::size_t rowBytes() const { return (std::size_t(width) * channels() * bitDepth + 7) / 8; }
};
