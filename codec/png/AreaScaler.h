#pragma once

#include "codec/PngFormat.h"

#include <cstdint>
#include <functional>
#include <vector>

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;
    friend bool operator==(const ImageSize &, const ImageSize &) = default;
};

// The size of an image of the given size scaled to fit within box x box: the aspect kept (the
// shorter side rounded to the nearest pixel, at least 1), never enlarged.
ImageSize fitWithinSquare(ImageSize image, uint32_t box);

// The format of the scaled image: grayscale stays 8-bit grayscale, RGB and RGBA stay as they are,
// and palette images become RGB because averaged colours are rarely in the palette.
PngFormat scaledFormat(const PngFormat &source, ImageSize target);

// Shrinks an image row by row with an area filter: each output pixel is the average of the source
// area it covers, every source pixel weighted by the share of it that lies inside. The weights are
// whole numbers (in units of 1/target of a source pixel), so the result is exact and rounded once.
// Colour is averaged weighted by alpha, so fully transparent pixels lend no colour to their
// neighbours. Memory is a few rows of the output width.
class AreaScaler
{
public:
    // Takes rows in the source's PNG layout and hands rows in scaledFormat(source, target) layout
    // to emit. target must be no larger than the source in either direction, and not empty.
    using EmitRow = std::function<void(const uint8_t *row)>;
    AreaScaler(const PngFormat &source, ImageSize target, EmitRow emit);

    // Exactly source.height rows; the last one emits the last output row.
    void addRow(const uint8_t *pngRow);

private:
    struct Span {
        uint32_t first;       // output index the source index falls into
        uint32_t firstWeight; // its share there; the rest (target - firstWeight) goes to first + 1
    };
    static std::vector<Span> spans(uint32_t sourceLength, uint32_t targetLength);
    void expand(const uint8_t *pngRow);
    template <unsigned Channels> void reduceAcross();
    void emitRow(std::vector<uint64_t> &sums);

    PngFormat source_;
    ImageSize target_;
    unsigned channels_;
    EmitRow emit_;
    std::vector<Span> columns_, rows_;
    std::vector<Rgb> palette_;
    std::vector<uint8_t> pixels_;   // one source row, 8 bits per channel
    std::vector<uint64_t> rowSums_; // one source row reduced to the output width
    std::vector<uint64_t> current_, next_;
    std::vector<uint8_t> out_;
    uint32_t sourceRow_ = 0;
    uint32_t outputRow_ = 0;
};
