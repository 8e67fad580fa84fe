#pragma once

#include "codec/PngFormat.h"

#include <array>
#include <cstdint>

// Gives the colours of 8-bit RGB rows indices in the order they first appear, as long as there are
// at most 256 of them: what a palette PNG of a 24-bit image with few colours needs.
class ColourIndexer
{
public:
    static constexpr unsigned MaxColours = 256;

    // Writes the index of each of the `width` pixels of `rgb` to `indices`. Returns false when the
    // row brings colour number 257; the indexer is then of no further use.
    bool indexRow(const uint8_t *rgb, uint32_t width, uint8_t *indices);
    // The index of one colour, added when new; false when there is no room for it.
    bool indexOf(Rgb colour, uint8_t &index);

    const Palette &palette() const { return palette_; }

private:
    // Open addressing over twice the colours there can be: a probe ends quickly at a free slot.
    static constexpr unsigned Slots = 2 * MaxColours;
    static constexpr uint32_t Free = 0xFFFFFFFFu;

    std::array<uint32_t, Slots> keys_ = filled();
    std::array<uint8_t, Slots> values_{};
    Palette palette_;
    // The last colour looked up and its index: neighbouring pixels are often the same.
    uint32_t lastKey_ = Free;
    uint8_t lastIndex_ = 0;

    static constexpr std::array<uint32_t, Slots> filled()
    {
        std::array<uint32_t, Slots> a{};
        a.fill(Free);
        return a;
    }
};
