#include "codec/PcxToPng.h"

#include "codec/AreaScaler.h"
#include "codec/CodecError.h"
#include "codec/ColourIndexer.h"
#include "codec/FewColourPng.h"
#include "codec/PcxReader.h"
#include "codec/PngDestination.h"

#include <new>
#include <optional>
#include <vector>

namespace {

// Upper bound of the scanline bytes the file's pixel data can produce: an RLE pair yields at most
// 63 bytes. Below it the image cannot be complete, so memory is not reserved for all of it.
uint64_t decodableBytes(const PcxReader &reader)
{
    const uint64_t n = reader.dataSize();
    return reader.header().rleEncoded ? n / 2 * 63 + 63 : n;
}

// A 24-bit image is looked at for a palette PNG when it is held in memory for the PNG anyway: its
// indices take a third of that.
bool mayHaveFewColours(const PngFormat &format, const PngWriterOptions &png)
{
    return format.colourType == PngFormat::ColourType::Rgb && format.bitDepth == 8
        && PngWriter::filteredSize(format) <= png.oneShotLimit;
}

// The rows of a 24-bit image as indices into its colours, read while there are at most 256.
struct FewColours {
    ColourIndexer indexer;
    std::vector<uint8_t> indices; // rowsIndexed rows of width indices
    uint32_t rowsIndexed = 0;
    bool rowPending = false; // the row buffer holds row rowsIndexed, whose colours did not fit
};

FewColours indexFewColours(PcxReader &reader, std::vector<uint8_t> &row)
{
    const PngFormat &format = reader.format();
    FewColours few;
    while (few.rowsIndexed < format.height) {
        reader.readRow(row.data());
        const std::size_t at = few.indices.size();
        few.indices.resize(at + format.width);
        if (!few.indexer.indexRow(row.data(), format.width, few.indices.data() + at)) {
            few.indices.resize(at);
            few.rowPending = true;
            return few;
        }
        ++few.rowsIndexed;
        if (reader.remainingRowsBlank() && few.rowsIndexed < format.height) {
            uint8_t black = 0;
            if (!few.indexer.indexOf(Rgb{}, black))
                return few; // the rest is blank, in a colour that does not fit
            few.indices.resize(std::size_t(format.height) * format.width, black);
            few.rowsIndexed = format.height;
        }
    }
    return few;
}

// The rows indexed so far, written back in their colours.
void writeIndexedRows(PngWriter &writer, const FewColours &few, uint32_t width)
{
    const Palette &colours = few.indexer.palette();
    std::vector<uint8_t> rgb(std::size_t(width) * 3);
    for (uint32_t y = 0; y < few.rowsIndexed; ++y) {
        const uint8_t *indices = few.indices.data() + std::size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x) {
            const Rgb c = colours[indices[x]];
            rgb[3 * x] = c.r;
            rgb[3 * x + 1] = c.g;
            rgb[3 * x + 2] = c.b;
        }
        writer.writeRow(rgb.data());
    }
}

ConversionResult outcomeOf(const PcxReader &reader, const PngFormat &format)
{
    if (const auto found = reader.paletteColoursFound()) {
        return {ExitCode::Truncated,
                "truncated palette: " + std::to_string(*found) + " of 256 colours present, the others are black"};
    }
    if (reader.paletteMissing())
        return {ExitCode::Truncated,
                "missing 256-colour palette: the file ends with the pixel data, shown as grayscale"};
    if (const auto first = reader.firstTruncatedRow()) {
        return {ExitCode::Truncated,
                "truncated pixel data: rows " + std::to_string(*first + 1) + " to " + std::to_string(format.height)
                    + " are incomplete, filled with black"};
    }
    return {};
}

} // namespace

ConversionResult encodePcxAsPng(PcxReader &reader, OutputSink &sink, const PngWriterOptions &options,
                                uint32_t fitWithin)
{
    const PngFormat &format = reader.format();
    PngWriterOptions png = options;
    const uint64_t needed = uint64_t(reader.header().height) * reader.header().scanlineBytes();
    if (needed > decodableBytes(reader))
        png.oneShotLimit = 0;

    std::vector<uint8_t> row(format.rowBytes());
    // Once the data has run out, the rows left are blank and are handed on in one go: a header
    // claiming far more rows than the file holds costs what those rows compress to, not their size.
    const auto forEachRow = [&](uint32_t from, const auto &takeRow, const auto &takeBlankRows) {
        for (uint32_t y = from; y < format.height;) {
            reader.readRow(row.data());
            takeRow(row.data());
            ++y;
            if (reader.remainingRowsBlank() && y < format.height) {
                takeBlankRows(format.height - y);
                break;
            }
        }
    };
    const ImageSize size{format.width, format.height};
    const ImageSize fitted = fitWithin ? fitWithinSquare(size, fitWithin) : size;
    if (fitted == size) {
        std::optional<FewColours> few;
        if (mayHaveFewColours(format, png)) {
            few = indexFewColours(reader, row);
            if (few->rowsIndexed == format.height) {
                writeFewColourPng(sink, format, few->indexer.palette(), few->indices, png);
                return outcomeOf(reader, format);
            }
        }
        PngWriter writer(sink, format, png);
        const auto takeRow = [&](const uint8_t *r) { writer.writeRow(r); };
        const auto takeBlankRows = [&](uint32_t n) { writer.writeBlankRows(n); };
        uint32_t from = 0;
        if (few) {
            // More than 256 colours: the rows looked at so far come first.
            writeIndexedRows(writer, *few, format.width);
            from = few->rowsIndexed;
            if (few->rowPending) {
                takeRow(row.data()); // the row whose colours did not fit
                ++from;
            }
            if (reader.remainingRowsBlank() && from < format.height) {
                takeBlankRows(format.height - from);
                from = format.height;
            }
            few.reset();
        }
        forEachRow(from, takeRow, takeBlankRows);
        writer.finish();
    } else {
        PngWriter writer(sink, scaledFormat(format, fitted), png);
        AreaScaler scaler(format, fitted, [&](const uint8_t *scaled) { writer.writeRow(scaled); });
        const std::vector<uint8_t> blank(format.rowBytes(), 0);
        forEachRow(
            0, [&](const uint8_t *r) { scaler.addRow(r); }, [&](uint32_t n) { scaler.addRows(blank.data(), n); });
        writer.finish();
    }
    return outcomeOf(reader, format);
}

ConversionResult convertPcxToPng(const std::string &inputPath, const std::string &outputPath,
                                 const ConversionOptions &options)
{
    try {
        PcxReader reader(inputPath, options.maxPixels);
        if (outputPath == StandardOutputName)
            return writePngToStandardOutput(reader, options);
        return writePngToFile(reader, outputPath, options);
    } catch (const CodecError &e) {
        return {e.code(), e.what()};
    } catch (const std::bad_alloc &) {
        return {ExitCode::OutputFailed, "out of memory"};
    } catch (const std::exception &e) {
        return {ExitCode::OutputFailed, e.what()};
    }
}
