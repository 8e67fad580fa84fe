/*
 * Maps RGB colours to palette indices in order of first appearance, using a small open-addressed
 * hash table of packed 24-bit keys and a one-entry cache of the last colour.
 */
#include "codec/ColourIndexer.h"

namespace {

uint32_t keyOf(Rgb c)
{
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

unsigned slotOf(uint32_t key)
{
    // Fibonacci hashing: the top bits of the product spread neighbouring colours apart.
    return unsigned((key * 2654435769u) >> 23); // 9 bits: 512 slots
}

} // namespace

bool ColourIndexer::indexOf(Rgb colour, uint8_t &index)
{
    const uint32_t key = keyOf(colour);
    if (key == lastKey_) {
        index = lastIndex_;
        return true;
    }
    unsigned slot = slotOf(key);
    // With at most 256 keys in 512 slots a free slot always exists, so probing ends; Free never
    // equals a key, which has at most 24 bits.
    while (keys_[slot] != key) {
        if (keys_[slot] == Free) {
            if (palette_.size() == MaxColours)
                return false;
            keys_[slot] = key;
            values_[slot] = uint8_t(palette_.size());
            palette_.push_back(colour);
            break;
        }
        slot = (slot + 1) % Slots;
    }
    lastKey_ = key;
    lastIndex_ = values_[slot];
    index = lastIndex_;
    return true;
}

bool ColourIndexer::indexRow(const uint8_t *rgb, uint32_t width, uint8_t *indices)
{
    for (uint32_t x = 0; x < width; ++x, rgb += 3) {
        if (!indexOf(Rgb{rgb[0], rgb[1], rgb[2]}, indices[x]))
            return false;
    }
    return true;
}
