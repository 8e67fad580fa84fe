#include "codec/PcxToPng.h"

#include "codec/AreaScaler.h"
#include "codec/CodecError.h"
#include "codec/PcxReader.h"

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
    const ImageSize size{format.width, format.height};
    const ImageSize fitted = fitWithin ? fitWithinSquare(size, fitWithin) : size;
    if (fitted == size) {
        PngWriter writer(sink, format, png);
        for (uint32_t y = 0; y < format.height; ++y) {
            reader.readRow(row.data());
            writer.writeRow(row.data());
        }
        writer.finish();
    } else {
        PngWriter writer(sink, scaledFormat(format, fitted), png);
        AreaScaler scaler(format, fitted, [&](const uint8_t *scaled) { writer.writeRow(scaled); });
        for (uint32_t y = 0; y < format.height; ++y) {
            reader.readRow(row.data());
            scaler.addRow(row.data());
        }
        writer.finish();
    }

    if (const auto found = reader.paletteColoursFound()) {
        return {ExitCode::Truncated,
                "truncated palette: " + std::to_string(*found) + " of 256 colours present, the others are black"};
    }
    if (const auto first = reader.firstTruncatedRow()) {
        return {ExitCode::Truncated,
                "truncated pixel data: rows " + std::to_string(*first + 1) + " to " + std::to_string(format.height)
                    + " are incomplete, filled with black"};
    }
    return {};
}
