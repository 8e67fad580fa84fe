/*
 * Writes a PNG to an OutputSink. The constructor picks a compressor and writes the signature and
 * header chunks. writeRow filters and compresses each row in turn, and finish closes the zlib
 * stream and appends IEND. Calls come as the constructor, one writeRow per row from top to bottom,
 * then finish.
 */
#include "codec/PngWriter.h"

#include <cmath>
#include <vector>

namespace {

// Filtering is used only for non-indexed images of 8 or more bits per sample; the others always
// use filter None.
bool filtersPay(const PngFormat& f)
{
    return f.colourType != PngFormat::ColourType::Indexed && f.bitDepth >= 8;
}

unsigned bytesPerPixel(const PngFormat& f)
{
    // Example: 2-bit grey gives 2 bits and so 1 byte; 8-bit RGB gives 3; 16-bit RGBA gives 8.
    const unsigned bits = f.channels() * f.bitDepth;
    return bits < 8 ? 1 : bits / 8;
}

}  // namespace

PngWriter::PngWriter(OutputSink& sink, const PngFormat& format, const PngWriterOptions& options)
    : format_(format), chunks_(sink), filter_(format.rowBytes(), bytesPerPixel(format), filtersPay(format)),
      rowBytes_(format.rowBytes())
{
    const uint64_t total = filteredSize(format);
    // Images whose filtered size is within oneShotLimit are compressed in one call; larger ones
    // stream.
    if (total <= options.oneShotLimit)
        compressor_ = makeOneShotCompressor(chunks_, std::size_t(total), options.oneShotLevel, filtersPay(format));
    else
        compressor_ = makeStreamingCompressor(chunks_, options.streamingLevel, filtersPay(format));
    writeHeaderChunks();
}

void PngWriter::writeHeaderChunks()
{
    chunks_.writeSignature();
    uint8_t ihdr[13];
    putBigEndian32(ihdr, format_.width);
    putBigEndian32(ihdr + 4, format_.height);
    ihdr[8] = format_.bitDepth;
    ihdr[9] = uint8_t(format_.colourType);
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // no interlace
    chunks_.writeChunk("IHDR", ihdr, sizeof ihdr);

    if (format_.colourType == PngFormat::ColourType::Indexed) {
        std::vector<uint8_t> plte;
        for (const Rgb& c : format_.palette)
            plte.insert(plte.end(), {c.r, c.g, c.b});
        chunks_.writeChunk("PLTE", plte.data(), plte.size());
    }
    // Example: 300 dpi gives 300 / 0.0254, rounded to 11811 pixels per metre.
    if (format_.horizontalDpi && format_.verticalDpi) {
        uint8_t phys[9];
        putBigEndian32(phys, uint32_t(std::lround(format_.horizontalDpi / 0.0254)));
        putBigEndian32(phys + 4, uint32_t(std::lround(format_.verticalDpi / 0.0254)));
        phys[8] = 1;  // unit: metre
        chunks_.writeChunk("pHYs", phys, sizeof phys);
    }
}

void PngWriter::writeRow(const uint8_t* row)
{
    // The filtered row includes its type byte, hence rowBytes_ + 1.
    compressor_->add(filter_.filter(row), rowBytes_ + 1);
}

void PngWriter::finish()
{
    compressor_->finish();
    // IEND follows the last IDAT chunk, which the compressor's finish has just written.
    chunks_.writeChunk("IEND", nullptr, 0);
}
