#include "codec/ScanlineUnpacker.h"

#include <array>
#include <cstring>

namespace {

// spread[b] holds the 8 bits of b as 8 bytes, most significant bit first in memory: the pixels
// of one byte of a bit plane.
const std::array<uint64_t, 256> &spreadTable()
{
    static const std::array<uint64_t, 256> table = [] {
        std::array<uint64_t, 256> t{};
        for (unsigned b = 0; b < 256; ++b) {
            uint8_t bytes[8];
            for (unsigned j = 0; j < 8; ++j)
                bytes[j] = (b >> (7 - j)) & 1;
            std::memcpy(&t[b], bytes, 8);
        }
        return t;
    }();
    return table;
}

// nibbles[b] holds the 8 bits of b as 8 four-bit pixels, the first pixel in the high nibble of the
// first byte in memory: one byte of a bit plane, already at PNG's 4-bit layout.
const std::array<uint32_t, 256> &nibbleTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (unsigned b = 0; b < 256; ++b) {
            uint8_t bytes[4] = {};
            for (unsigned j = 0; j < 8; ++j)
                bytes[j / 2] |= uint8_t(((b >> (7 - j)) & 1) << (j % 2 ? 0 : 4));
            std::memcpy(&t[b], bytes, 4);
        }
        return t;
    }();
    return table;
}

} // namespace

ScanlineUnpacker::ScanlineUnpacker(const PcxHeader &h, unsigned pngBitDepth)
    : width_(h.width), bits_(h.bitsPerPixel), planes_(h.planes), bytesPerLine_(h.bytesPerLine), depth_(pngBitDepth)
{
    if (bits_ == 8 && planes_ >= 3) {
        rowBytes_ = std::size_t(width_) * planes_;
        copyAsIs_ = false;
    } else {
        rowBytes_ = (std::size_t(width_) * depth_ + 7) / 8;
        // Packed layouts are already PNG rows: pixels left to right, most significant bits first.
        copyAsIs_ = planes_ == 1 && bits_ == depth_;
        if (!copyAsIs_)
            indices_.resize((std::size_t(width_) + 7) / 8 * 8);
    }
}

void ScanlineUnpacker::unpack(const uint8_t *scanline, uint8_t *out)
{
    if (bits_ == 8 && planes_ == 3) {
        // The common 24-bit layout on its own: three loads and three stores a pixel, which the
        // compiler interleaves with shuffles (0.44 M instructions for a 143x101 image with the
        // general loop below, which steps through memory a plane at a time).
        const uint8_t *r = scanline, *g = scanline + bytesPerLine_, *b = scanline + 2 * std::size_t(bytesPerLine_);
        for (uint32_t x = 0; x < width_; ++x) {
            out[3 * std::size_t(x)] = r[x];
            out[3 * std::size_t(x) + 1] = g[x];
            out[3 * std::size_t(x) + 2] = b[x];
        }
        return;
    }
    if (bits_ == 8 && planes_ >= 3) {
        for (unsigned p = 0; p < planes_; ++p) {
            const uint8_t *plane = scanline + p * bytesPerLine_;
            uint8_t *o = out + p;
            for (uint32_t x = 0; x < width_; ++x, o += planes_)
                *o = plane[x];
        }
        return;
    }
    if (copyAsIs_) {
        std::memcpy(out, scanline, rowBytes_);
    } else if (bits_ == 1 && depth_ == 4 && planes_ <= 4) {
        unpackPlanarNibbles(scanline, out);
    } else {
        unpackIndices(scanline);
        packIndices(out);
    }
    // Clear the unused low bits of the last byte so equal images give equal files.
    const unsigned usedBits = unsigned((std::size_t(width_) * depth_) % 8);
    if (usedBits)
        out[rowBytes_ - 1] &= uint8_t(0xFF << (8 - usedBits));
}

// Planar 8 or 16 colours straight to 4-bit pixels: each plane byte gives eight nibbles at once,
// shifted to that plane's bit, with no byte-per-pixel step between.
void ScanlineUnpacker::unpackPlanarNibbles(const uint8_t *scanline, uint8_t *out) const
{
    const auto &nibbles = nibbleTable();
    const std::size_t whole = width_ / 8;
    auto group = [&](std::size_t g) {
        uint32_t acc = 0;
        for (unsigned p = 0; p < planes_; ++p)
            acc |= nibbles[scanline[p * bytesPerLine_ + g]] << p;
        return acc;
    };
    for (std::size_t g = 0; g < whole; ++g) {
        const uint32_t acc = group(g);
        std::memcpy(out + g * 4, &acc, 4);
    }
    if (whole * 4 < rowBytes_) {
        const uint32_t acc = group(whole);
        std::memcpy(out + whole * 4, &acc, rowBytes_ - whole * 4);
    }
}

void ScanlineUnpacker::unpackIndices(const uint8_t *scanline)
{
    const std::size_t groups = indices_.size() / 8;
    if (bits_ == 1) {
        // Planar: plane p contributes bit p of each pixel's index.
        const auto &spread = spreadTable();
        for (std::size_t g = 0; g < groups; ++g) {
            uint64_t acc = 0;
            for (unsigned p = 0; p < planes_; ++p)
                acc |= spread[scanline[p * bytesPerLine_ + g]] << p;
            std::memcpy(&indices_[g * 8], &acc, 8);
        }
        return;
    }
    // Packed 2, 4 or 8 bits per pixel in a single plane.
    const unsigned perByte = 8 / bits_;
    const unsigned mask = (1u << bits_) - 1;
    for (uint32_t x = 0; x < width_; ++x) {
        const unsigned shift = 8 - bits_ * (x % perByte + 1);
        indices_[x] = uint8_t((scanline[x / perByte] >> shift) & mask);
    }
}

void ScanlineUnpacker::packIndices(uint8_t *out) const
{
    if (depth_ == 8) {
        std::memcpy(out, indices_.data(), width_);
        return;
    }
    const unsigned perByte = 8 / depth_;
    std::memset(out, 0, rowBytes_);
    for (uint32_t x = 0; x < width_; ++x)
        out[x / perByte] |= uint8_t(indices_[x] << (8 - depth_ * (x % perByte + 1)));
}

uint8_t ScanlineUnpacker::maxIndex(const uint8_t *scanline, std::size_t width)
{
    uint8_t m = 0;
    for (std::size_t x = 0; x < width; ++x)
        m = scanline[x] > m ? scanline[x] : m;
    return m;
}
