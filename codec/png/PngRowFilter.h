#pragma once

#include "codec/PngFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Chooses and applies a PNG filter per row. Palette images and images below 8 bits per sample
// compress best unfiltered; for the others each row takes the filter whose output has the smallest
// sum of absolute values, the usual heuristic that libpng uses too.
class PngRowFilter
{
public:
    explicit PngRowFilter(const PngFormat &format);

    // Whether rows go through the predicting filters; otherwise each is stored as filter None.
    bool adaptive() const { return adaptive_; }

    // Filters one raw row; returns rowBytes + 1 bytes (filter type first), valid until the next call.
    const uint8_t *filter(const uint8_t *row);

private:
    std::size_t rowBytes_;
    unsigned bpp_;
    bool adaptive_;
    std::vector<uint8_t> previous_;
    std::vector<uint8_t> candidates_[5];
};
