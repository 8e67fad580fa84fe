#include "codec/PcxToPng.h"

#include "codec/AreaScaler.h"
#include "codec/CodecError.h"
#include "codec/PcxReader.h"
#include "codec/PngDestination.h"

#include <new>
#include <vector>

namespace {

// Upper bound of the scanline bytes the file's pixel data can produce: an RLE pair yields at most
// 63 bytes. Below it the image cannot be complete, so memory is not reserved for all of it.
uint64_t decodableBytes(const PcxReader &reader)
{
    const uint64_t n = reader.dataSize();
    return reader.header().rleEncoded ? n / 2 * 63 + 63 : n;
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
    const auto forEachRow = [&](const auto &takeRow, const auto &takeBlankRows) {
        for (uint32_t y = 0; y < format.height;) {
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
        PngWriter writer(sink, format, png);
        forEachRow([&](const uint8_t *r) { writer.writeRow(r); }, [&](uint32_t n) { writer.writeBlankRows(n); });
        writer.finish();
    } else {
        PngWriter writer(sink, scaledFormat(format, fitted), png);
        AreaScaler scaler(format, fitted, [&](const uint8_t *scaled) { writer.writeRow(scaled); });
        const std::vector<uint8_t> blank(format.rowBytes(), 0);
        forEachRow([&](const uint8_t *r) { scaler.addRow(r); }, [&](uint32_t n) { scaler.addRows(blank.data(), n); });
        writer.finish();
    }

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
