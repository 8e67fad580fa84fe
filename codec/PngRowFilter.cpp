/*
 * Turns each raw row into a PNG filtered row: a filter-type byte followed by rowBytes bytes. In
 * adaptive mode it computes all five standard filters against the previous raw row and returns the
 * one whose bytes, read as signed values, have the smallest absolute sum. Otherwise it always
 * returns filter None. The returned pointer points into a reused candidate buffer, so the next
 * call overwrites it.
 */
#include "codec/PngRowFilter.h"

#include <cstdlib>
#include <cstring>

namespace {

// Ties go to a, then b, then c. For example, a=10, b=20, c=15 give p=15 and distances 5, 5 and 0,
// so c is chosen.
inline uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uint8_t(a);
    return pb <= pc ? uint8_t(b) : uint8_t(c);
}

// Sum of the filtered bytes read as signed values; stops early once it cannot win.
uint64_t cost(const uint8_t* bytes, std::size_t n, uint64_t best)
{
    uint64_t sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Example: 0x01 costs 1, 0xFF (-1) costs 1 and 0x80 (-128) costs 128, so bytes near zero
        // on either side are cheap.
        const int v = int8_t(bytes[i]);
        sum += unsigned(v < 0 ? -v : v);
        // Checked every 256 bytes; the partial sum already reaches best, so the candidate loses
        // the strict comparison in filter.
        if ((i & 255) == 255 && sum >= best)
            return sum;
    }
    return sum;
}

}  // namespace

PngRowFilter::PngRowFilter(std::size_t rowBytes, unsigned bytesPerPixel, bool adaptive)
    : rowBytes_(rowBytes), bpp_(bytesPerPixel), adaptive_(adaptive), previous_(rowBytes, 0)
{
    // Only None is needed when not adaptive. Each buffer has one extra leading byte for the filter
    // type.
    for (int f = 0; f < (adaptive ? 5 : 1); ++f)
        candidates_[f].resize(rowBytes + 1);
}

const uint8_t* PngRowFilter::filter(const uint8_t* row)
{
    uint8_t* none = candidates_[0].data();
    none[0] = 0;
    std::memcpy(none + 1, row, rowBytes_);
    if (!adaptive_)
        return none;

    const std::size_t n = rowBytes_, bpp = bpp_;
    const uint8_t* up = previous_.data();
    uint8_t* sub = candidates_[1].data() + 1;
    uint8_t* upF = candidates_[2].data() + 1;
    uint8_t* avg = candidates_[3].data() + 1;
    uint8_t* pae = candidates_[4].data() + 1;
    for (int f = 1; f < 5; ++f)
        candidates_[f][0] = uint8_t(f);
    // The first bpp bytes have no left neighbour, taken as 0; the i < n test covers rows shorter
    // than one pixel.
    for (std::size_t i = 0; i < bpp && i < n; ++i) {
        sub[i] = row[i];
        upF[i] = uint8_t(row[i] - up[i]);
        avg[i] = uint8_t(row[i] - (up[i] >> 1));
        pae[i] = uint8_t(row[i] - up[i]);  // Paeth with no left neighbour predicts from above
    }
    for (std::size_t i = bpp; i < n; ++i) {
        const int a = row[i - bpp], b = up[i], c = up[i - bpp];
        sub[i] = uint8_t(row[i] - a);
        upF[i] = uint8_t(row[i] - b);
        avg[i] = uint8_t(row[i] - ((a + b) >> 1));
        pae[i] = uint8_t(row[i] - paeth(a, b, c));
    }

    // On the first row Up and Paeth equal None and Sub, so only None, Sub and Average compete.
    int best = 0;
    uint64_t bestCost = cost(none + 1, n, UINT64_MAX);
    for (int f = 1; f < 5; ++f) {
        if (first_ && (f == 2 || f == 4))
            continue;
        const uint64_t c = cost(candidates_[f].data() + 1, n, bestCost);
        // Strict less-than keeps the lower filter number on ties.
        if (c < bestCost) {
            bestCost = c;
            best = f;
        }
    }
    // The raw row is kept, not the filtered one, because every filter predicts from unfiltered
    // neighbours; the non-adaptive path never reads it.
    std::memcpy(previous_.data(), row, n);
    first_ = false;
    return candidates_[best].data();
}
