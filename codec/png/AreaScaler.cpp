/*
 * Shrinks images with an exact area filter and picks the size and layout of the result. AreaScaler
 * precomputes, for each source column and row, the output index it falls into and its whole-number
 * weight there. Each addRow expands one packed row to 8-bit channels, reduces it across into
 * rowSums_, and adds it down into current_, with any spill into next_. Once the rows read reach
 * the end of an output row, that row's sums are divided by the covered area and emitted. Rows must
 * arrive top to bottom, exactly source height of them.
 */
#include "codec/AreaScaler.h"

#include <algorithm>
#include <stdexcept>

// Rounds side*box/longer to nearest by adding half the divisor: 1000x500 in a box of 100 gives
// (2*500*100+1000)/2000 = 50, so 100x50.
ImageSize fitWithinSquare(ImageSize image, uint32_t box)
{
    if (image.width <= box && image.height <= box)
        return image;
    // The longer side becomes box; the other keeps the aspect, rounded to nearest.
    const auto shorter = [box](uint64_t side, uint64_t longer) {
        return uint32_t(std::max<uint64_t>(1, (2 * side * box + longer) / (2 * longer)));
    };
    if (image.width >= image.height)
        return {box, shorter(image.height, image.width)};
    return {shorter(image.width, image.height), box};
}

PngFormat scaledFormat(const PngFormat &source, ImageSize target)
{
    // Only size, depth and colour type are set; every other field keeps PngFormat's default.
    PngFormat f;
    f.width = target.width;
    f.height = target.height;
    f.bitDepth = 8;
    f.colourType = source.colourType == PngFormat::ColourType::Indexed ? PngFormat::ColourType::Rgb : source.colourType;
    // The resolution describes the original; a thumbnail has none.
    return f;
}

std::vector<AreaScaler::Span> AreaScaler::spans(uint32_t sourceLength, uint32_t targetLength)
{
    // Source pixel i covers [i*target, (i+1)*target), output pixel o covers [o*source, (o+1)*source),
    // so every weight is a whole number and each output pixel's weights add up to sourceLength.
    std::vector<Span> result(sourceLength);
    // Example with 5 source and 2 output pixels: source 2 starts at 4 inside output 0, whose
    // boundary is 5, so it puts weight 1 there and 1 into output 1. Sources 0 and 1 put 2 each, so
    // output 0 totals 5. The last source pixel always gets its full weight, so nothing spills past
    // the end.
    for (uint32_t i = 0; i < sourceLength; ++i) {
        const uint64_t start = uint64_t(i) * targetLength;
        const uint32_t first = uint32_t(start / sourceLength);
        const uint64_t boundary = uint64_t(first + 1) * sourceLength;
        result[i] = {first, uint32_t(std::min<uint64_t>(targetLength, boundary - start))};
    }
    return result;
}

AreaScaler::AreaScaler(const PngFormat &source, ImageSize target, EmitRow emit)
    : source_(source), target_(target), emit_(std::move(emit))
{
    if (target.width == 0 || target.height == 0 || target.width > source.width || target.height > source.height)
        throw std::invalid_argument("AreaScaler: the target must be a non-empty reduction of the source");
    if (source.bitDepth > 8)
        throw std::invalid_argument("AreaScaler: at most 8 bits per channel");
    channels_ = scaledFormat(source, target).channels();
    columns_ = spans(source.width, target.width);
    rows_ = spans(source.height, target.height);
    palette_ = source.palette;
    palette_.resize(256); // indices beyond the palette read as black
    pixels_.resize(std::size_t(source.width) * channels_);
    rowSums_.assign(std::size_t(target.width) * channels_, 0);
    current_.assign(rowSums_.size(), 0);
    next_.assign(current_.size(), 0);
    out_.resize(current_.size());
}

void AreaScaler::expand(const uint8_t *pngRow)
{
    const unsigned depth = source_.bitDepth;
    // Packed indices are read most significant bits first: at depth 2, pixel 5 sits in byte 1 at
    // shift 8-2*2 = 4.
    const auto index = [&](uint32_t x) -> unsigned {
        if (depth == 8)
            return pngRow[x];
        const unsigned perByte = 8 / depth;
        const unsigned shift = 8 - depth * (x % perByte + 1);
        return (pngRow[x / perByte] >> shift) & ((1u << depth) - 1);
    };
    switch (source_.colourType) {
    case PngFormat::ColourType::Gray:
        for (uint32_t x = 0; x < source_.width; ++x)
            pixels_[x] = depth == 8 ? pngRow[x] : grayLevel(index(x), depth);
        break;
    case PngFormat::ColourType::Indexed:
        for (uint32_t x = 0; x < source_.width; ++x) {
            const Rgb &c = palette_[index(x)];
            pixels_[3 * x] = c.r;
            pixels_[3 * x + 1] = c.g;
            pixels_[3 * x + 2] = c.b;
        }
        break;
    case PngFormat::ColourType::Rgb:
    case PngFormat::ColourType::Rgba:
        // RGB and RGBA reach here at 8 bits per channel, so the row is copied as it is.
        std::copy_n(pngRow, pixels_.size(), pixels_.begin());
        break;
    }
}

template <unsigned Channels> void AreaScaler::reduceAcross()
{
    // Most source pixels lie inside one output pixel; only those on a boundary are split.
    const uint32_t across = target_.width;
    const uint8_t *p = pixels_.data();
    uint64_t *sums = rowSums_.data();
    for (uint32_t x = 0; x < source_.width; ++x, p += Channels) {
        const Span s = columns_[x];
        uint64_t v[Channels];
        // With alpha, colour is premultiplied so that emitRow can divide by the summed alpha.
        if constexpr (Channels == 4) {
            for (unsigned c = 0; c < 3; ++c)
                v[c] = uint64_t(p[c]) * p[3];
            v[3] = p[3];
        } else {
            for (unsigned c = 0; c < Channels; ++c)
                v[c] = p[c];
        }
        uint64_t *first = sums + std::size_t(s.first) * Channels;
        // A pixel wholly inside one column adds its full weight, the target width; otherwise the
        // remainder goes to the next column, which starts Channels entries further on.
        if (s.firstWeight == across) {
            for (unsigned c = 0; c < Channels; ++c)
                first[c] += v[c] * across;
            continue;
        }
        for (unsigned c = 0; c < Channels; ++c) {
            first[c] += v[c] * s.firstWeight;
            first[Channels + c] += v[c] * (across - s.firstWeight);
        }
    }
}

void AreaScaler::addRow(const uint8_t *pngRow)
{
    if (sourceRow_ >= source_.height)
        throw std::logic_error("AreaScaler: more rows than the source has");
    expand(pngRow);

    // Across: the row reduced to the output width, alpha-weighted when there is alpha.
    std::fill(rowSums_.begin(), rowSums_.end(), 0);
    switch (channels_) {
    case 1:
        reduceAcross<1>();
        break;
    case 3:
        reduceAcross<3>();
        break;
    default:
        reduceAcross<4>();
        break;
    }
    const std::vector<uint64_t> &sums = rowSums_;

    // Down: into the output row this source row falls in, and the next one for what spills over.
    const Span r = rows_[sourceRow_];
    for (std::size_t i = 0; i < sums.size(); ++i)
        current_[i] += sums[i] * r.firstWeight;
    if (const uint32_t rest = target_.height - r.firstWeight) {
        for (std::size_t i = 0; i < sums.size(); ++i)
            next_[i] += sums[i] * rest;
    }
    ++sourceRow_;
    // The output row is complete once the rows read cover its lower edge. With 5 source and 2
    // output rows, after 3 rows 3*2 >= 1*5 emits row 0, and next_, holding row 2's spill, becomes
    // the new current_.
    if (uint64_t(sourceRow_) * target_.height >= uint64_t(outputRow_ + 1) * source_.height) {
        emitRow(current_);
        std::swap(current_, next_);
        std::fill(next_.begin(), next_.end(), 0);
        ++outputRow_;
    }
}

void AreaScaler::emitRow(std::vector<uint64_t> &sums)
{
    const uint64_t area = uint64_t(source_.width) * source_.height; // every output pixel's total weight
    const unsigned ch = channels_;
    for (uint32_t x = 0; x < target_.width; ++x) {
        const uint64_t *s = &sums[std::size_t(x) * ch];
        uint8_t *o = &out_[std::size_t(x) * ch];
        if (ch == 4) {
            const uint64_t alpha = s[3];
            for (unsigned c = 0; c < 3; ++c)
                o[c] = alpha ? uint8_t((s[c] + alpha / 2) / alpha) : 0;
            o[3] = uint8_t((alpha + area / 2) / area);
        } else {
            for (unsigned c = 0; c < ch; ++c)
                o[c] = uint8_t((s[c] + area / 2) / area);
        }
    }
    emit_(out_.data());
}
