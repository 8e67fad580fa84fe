/*
 * Chooses the compressor and its level from the filtered size, then writes the signature and
 * header chunks at once, before any image data. Each row goes through the row filter, which puts a
 * filter-type byte in front, and then to the compressor. The caller sends format.height rows
 * through writeRow or writeBlankRows and then calls finish, which flushes the compressor and ends
 * the file with IEND.
 */
#include "codec/PngWriter.h"

#include <cmath>
#include <vector>

PngWriter::PngWriter(OutputSink &sink, const PngFormat &format, const PngWriterOptions &options)
    : chunks_(sink), filter_(format), rowBytes_(format.rowBytes())
{
    const uint64_t total = filteredSize(format);
    const bool eightBitPalette = format.colourType == PngFormat::ColourType::Indexed && format.bitDepth == 8;
    // 8-bit palette images above eightBitPaletteFastAbove take the faster level. For example, a
    // 1600x1200 image has 1200 * 1601 = 1,921,200 filtered bytes, which is more than 1 MiB by
    // default, so it gets level 4.
    const int level = eightBitPalette && total > options.eightBitPaletteFastAbove ? options.eightBitPaletteLevel
                                                                                  : options.oneShotLevel;
    // Only the one-shot path uses `level`. Data above oneShotLimit (32 MiB by default) streams at
    // streamingLevel instead.
    if (total <= options.oneShotLimit)
        compressor_ = makeOneShotCompressor(chunks_, std::size_t(total), level, filter_.adaptive(), options.threads);
    else
        compressor_ = makeStreamingCompressor(chunks_, options.streamingLevel, filter_.adaptive(), options.threads);
    writeHeaderChunks(format);
}

void PngWriter::writeHeaderChunks(const PngFormat &format)
{
    chunks_.writeSignature();
    uint8_t ihdr[13];
    putBigEndian32(ihdr, format.width);
    putBigEndian32(ihdr + 4, format.height);
    ihdr[8] = format.bitDepth;
    ihdr[9] = uint8_t(format.colourType);
    ihdr[10] = 0; // deflate
    ihdr[11] = 0; // adaptive filtering
    ihdr[12] = 0; // no interlace
    chunks_.writeChunk("IHDR", ihdr, sizeof ihdr);

    if (format.colourType == PngFormat::ColourType::Indexed) {
        std::vector<uint8_t> plte;
        for (const Rgb &c : format.palette)
            plte.insert(plte.end(), {c.r, c.g, c.b});
        // Each palette entry becomes three bytes: red, green, blue.
        chunks_.writeChunk("PLTE", plte.data(), plte.size());
    }
    if (format.horizontalDpi && format.verticalDpi) {
        uint8_t phys[9];
        // pHYs stores pixels per metre, so 300 dpi / 0.0254 = 11811.02, which rounds to 11811.
        putBigEndian32(phys, uint32_t(std::lround(format.horizontalDpi / 0.0254)));
        putBigEndian32(phys + 4, uint32_t(std::lround(format.verticalDpi / 0.0254)));
        phys[8] = 1; // unit: metre
        chunks_.writeChunk("pHYs", phys, sizeof phys);
    }
}

void PngWriter::writeRow(const uint8_t *row)
{
    // The filtered row is rowBytes_ + 1 bytes because the filter type comes first.
    compressor_->add(filter_.filter(row), rowBytes_ + 1);
}

void PngWriter::writeBlankRows(uint32_t count)
{
    if (count == 0)
        return;
    const std::vector<uint8_t> blank(rowBytes_, 0);
    writeRow(blank.data()); // filtered against the row before it
    // After a blank row every blank row filters to the same bytes.
    if (--count > 0)
        compressor_->addRepeated(filter_.filter(blank.data()), rowBytes_ + 1, count);
}

void PngWriter::finish()
{
    compressor_->finish();
    // IEND comes after finish so that every IDAT chunk precedes it.
    chunks_.writeChunk("IEND", nullptr, 0);
}
