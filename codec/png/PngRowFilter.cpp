#include "codec/PngRowFilter.h"

#include <cstring>

namespace {

// Bytes of one complete pixel, at least 1: how far back the filters look for the left neighbour.
unsigned bytesPerPixel(const PngFormat &f)
{
    const unsigned bits = f.channels() * f.bitDepth;
    return bits < 8 ? 1 : bits / 8;
}

// Sum of the filtered bytes read as signed values (the "minimum sum of absolute differences"
// heuristic). |int8_t(b)| is min(b, 256 - b) in unsigned bytes, which the compiler turns into a
// byte-wise minimum and a sum of absolute differences. Always inlined, so that it is built for
// each processor variant of filter() below.
[[gnu::always_inline]] inline uint32_t cost(const uint8_t *bytes, std::size_t n)
{
    uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t b = bytes[i];
        const uint8_t negated = uint8_t(-b);
        sum += b < negated ? b : negated;
    }
    return sum;
}

// The four predicting filters of one row. Each loop is simple enough for the compiler to
// vectorise; the first `bpp` bytes have no left neighbour (taken as 0). Always inlined, as cost().
template <unsigned Bpp>
[[gnu::always_inline]] inline void filterAll(const uint8_t *row, const uint8_t *up, std::size_t n, std::size_t bpp,
                                             uint8_t *sub, uint8_t *upF, uint8_t *avg, uint8_t *pae)
{
    const std::size_t step = Bpp ? Bpp : bpp;
    const std::size_t head = step < n ? step : n;
    for (std::size_t i = 0; i < head; ++i) {
        sub[i] = row[i];
        upF[i] = uint8_t(row[i] - up[i]);
        avg[i] = uint8_t(row[i] - (up[i] >> 1));
        pae[i] = uint8_t(row[i] - up[i]); // Paeth with a = c = 0 predicts b
    }
    for (std::size_t i = step; i < n; ++i) {
        const uint8_t x = row[i], a = row[i - step], b = up[i];
        sub[i] = uint8_t(x - a);
        upF[i] = uint8_t(x - b);
        avg[i] = uint8_t(x - ((a & b) + ((a ^ b) >> 1)));
    }
    for (std::size_t i = step; i < n; ++i) {
        const int16_t a = row[i - step], b = up[i], c = up[i - step];
        const int16_t pa0 = int16_t(b - c), pb0 = int16_t(a - c);
        const int16_t pa = pa0 < 0 ? int16_t(-pa0) : pa0;
        const int16_t pb = pb0 < 0 ? int16_t(-pb0) : pb0;
        const int16_t pc0 = int16_t(pa0 + pb0);
        const int16_t pc = pc0 < 0 ? int16_t(-pc0) : pc0;
        const int16_t pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        pae[i] = uint8_t(row[i] - pred);
    }
}

} // namespace

PngRowFilter::PngRowFilter(const PngFormat &format)
    : rowBytes_(format.rowBytes()), bpp_(bytesPerPixel(format)),
      adaptive_(format.colourType != PngFormat::ColourType::Indexed && format.bitDepth >= 8), previous_(rowBytes_, 0)
{
    for (int f = 0; f < (adaptive_ ? 5 : 1); ++f)
        candidates_[f].resize(rowBytes_ + 1);
}

// Built for AVX2 too and chosen at start-up where the processor has it: twice the bytes per step
// (measured: 1.24 M instructions for the rows of a 143x101 RGB image, 0.52 M with AVX2).
// Clang 14 gives the start-up chooser a name that callers in other files do not find, so a clang
// build (the fuzz target) keeps the one plain variant, and so does Windows, whose executables have
// no start-up chooser (ifunc).
#if defined(__clang__) || defined(_WIN32)
#define ROW_FILTER_VARIANTS
#else
#define ROW_FILTER_VARIANTS __attribute__((target_clones("avx2", "default")))
#endif
ROW_FILTER_VARIANTS const uint8_t *PngRowFilter::filter(const uint8_t *row)
{
    uint8_t *none = candidates_[0].data();
    none[0] = 0;
    std::memcpy(none + 1, row, rowBytes_);
    if (!adaptive_)
        return none;

    uint8_t *out[5];
    for (int f = 0; f < 5; ++f) {
        candidates_[f][0] = uint8_t(f);
        out[f] = candidates_[f].data() + 1;
    }
    switch (bpp_) {
    case 1:
        filterAll<1>(row, previous_.data(), rowBytes_, 1, out[1], out[2], out[3], out[4]);
        break;
    case 3:
        filterAll<3>(row, previous_.data(), rowBytes_, 3, out[1], out[2], out[3], out[4]);
        break;
    case 4:
        filterAll<4>(row, previous_.data(), rowBytes_, 4, out[1], out[2], out[3], out[4]);
        break;
    default:
        filterAll<0>(row, previous_.data(), rowBytes_, bpp_, out[1], out[2], out[3], out[4]);
        break;
    }
    int best = 0;
    uint32_t bestCost = cost(out[0], rowBytes_);
    for (int f = 1; f < 5; ++f) {
        const uint32_t c = cost(out[f], rowBytes_);
        if (c < bestCost) {
            bestCost = c;
            best = f;
        }
    }
    std::memcpy(previous_.data(), row, rowBytes_);
    return candidates_[best].data();
}
