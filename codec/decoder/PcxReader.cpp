#include "codec/PcxReader.h"

#include "codec/CodecError.h"
#include "codec/FileByteReader.h"
#include "codec/PcxPalette.h"
#include "codec/ScanlineReader.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t TrailingPaletteSize = 769; // 0x0C marker + 256 RGB triples
constexpr uint64_t ScanCacheLimit = 4u << 20;

unsigned smallestDepthFor(unsigned maxIndex)
{
    if (maxIndex < 2)
        return 1;
    if (maxIndex < 4)
        return 2;
    if (maxIndex < 16)
        return 4;
    return 8;
}

} // namespace

PcxReader::PcxReader(const std::string &path, uint64_t maxPixels) : file_(path), fileSize_(file_.size())
{
    { // everything read from the open file; it closes itself when this throws
        uint8_t head[PcxHeader::Size];
        FileByteReader headReader(file_, 0, fileSize_, PcxHeader::Size);
        const std::size_t got = headReader.read(head, sizeof head);
        if (got == 0)
            throw CodecError(ExitCode::NotPcx, "not a PCX file (empty file)");
        header_ = parsePcxHeader(head, got, maxPixels);

        format_.width = header_.width;
        format_.height = header_.height;
        if (hasPrintResolution(header_)) {
            format_.horizontalDpi = header_.horizontalDpi;
            format_.verticalDpi = header_.verticalDpi;
        }
        dataEnd_ = fileSize_;
        scanline_.resize(header_.scanlineBytes());

        if (header_.bitsPerPixel == 8 && header_.planes >= 3) {
            format_.colourType = PngFormat::ColourType::Rgb;
            if (header_.planes == 4) {
                // An alpha plane that is zero everywhere would make the whole picture invisible;
                // writers that emit such a plane mean an opaque image, so it is left out.
                dropAlpha_ = !scanPixelData(dataEnd_).anyAlpha;
                if (!dropAlpha_)
                    format_.colourType = PngFormat::ColourType::Rgba;
            }
            format_.bitDepth = 8;
        } else if (header_.bitsPerPixel == 8) {
            settle256ColourPalette();
        } else {
            format_.palette = headerPaletteColours(header_);
            // 3 planes give 8 colours, stored with 4 bits since PNG has no 3-bit depth.
            format_.bitDepth = uint8_t(smallestDepthFor(unsigned(format_.palette.size() - 1)));
        }
        if (!format_.palette.empty()) {
            if (isGrayRamp(format_.palette, format_.bitDepth)) {
                format_.colourType = PngFormat::ColourType::Gray;
                format_.palette.clear();
            } else {
                format_.colourType = PngFormat::ColourType::Indexed;
            }
        }
        unpacker_ = std::make_unique<ScanlineUnpacker>(header_, format_.bitDepth);
        if (dropAlpha_)
            fullRow_.resize(std::size_t(header_.width) * 4);
        requireFirstRow();
        bytes_ = std::make_unique<FileByteReader>(file_, PcxHeader::Size, dataEnd_);
        scanlines_ = std::make_unique<ScanlineReader>(*bytes_, header_.rleEncoded);
    }
}

PcxReader::~PcxReader() = default;

// A header with not even one row of pixel data behind it describes no picture; writing its full
// size in black would only hand a huge empty image to whoever opens the PNG.
void PcxReader::requireFirstRow()
{
    FileByteReader bytes(file_, PcxHeader::Size, dataEnd_);
    ScanlineReader lines(bytes, header_.rleEncoded);
    if (lines.readScanline(scanline_.data(), scanline_.size()) < scanline_.size())
        throw CodecError(ExitCode::NotPcx, "no pixel data");
}

uint8_t PcxReader::byteAt(uint64_t offset)
{
    uint8_t b = 0;
    FileByteReader one(file_, offset, offset + 1, 1);
    one.read(&b, 1);
    return b;
}

PcxReader::ScanResult PcxReader::scanPixelData(uint64_t end)
{
    FileByteReader bytes(file_, PcxHeader::Size, end);
    ScanlineReader lines(bytes, header_.rleEncoded);
    ScanResult result;
    const std::size_t n = scanline_.size();
    // Small images keep the scanlines of this pass, so that rows need not be decoded twice. The
    // cache grows with the data actually decoded, never with what the header claims.
    cache_.clear();
    cacheIncompleteRow_.reset();
    useCache_ = uint64_t(header_.height) * n <= ScanCacheLimit;
    const std::size_t alphaOffset = 3 * std::size_t(header_.bytesPerLine);
    for (uint32_t y = 0; y < header_.height; ++y) {
        const std::size_t got = lines.readScanline(scanline_.data(), n);
        if (got < n) {
            result.complete = false;
            std::memset(scanline_.data() + got, 0, n - got);
            cacheIncompleteRow_ = y;
        }
        if (useCache_)
            cache_.insert(cache_.end(), scanline_.begin(), scanline_.end());
        if (header_.planes == 1)
            result.maxIndex = std::max(result.maxIndex, ScanlineUnpacker::maxIndex(scanline_.data(), header_.width));
        else if (header_.planes == 4 && !result.anyAlpha)
            for (std::size_t x = 0; x < header_.width; ++x)
                result.anyAlpha = result.anyAlpha || scanline_[alphaOffset + x] != 0;
        if (!result.complete)
            break;
    }
    result.dataEnd = lines.dataEnd();
    return result;
}

// The 256-colour palette is the 0x0C marker and 768 bytes at the very end of the file. Files with
// bytes appended after it (padding from transfers, other programs' trailers) carry it right after
// the pixel data instead, so that place is tried next; with neither, the image is grayscale. The
// pixel data never reaches into the palette: when a truncated image would run into the marker at
// the end, the marker wins, unless the header says the image is grayscale and the data then
// decodes completely.
void PcxReader::settle256ColourPalette()
{
    const bool roomAtEnd = fileSize_ >= PcxHeader::Size + TrailingPaletteSize;
    const uint64_t endMarker = roomAtEnd ? fileSize_ - TrailingPaletteSize : 0;
    const bool markerAtEnd = roomAtEnd && byteAt(endMarker) == 0x0C;

    ScanResult whole = scanPixelData(fileSize_);
    std::optional<uint64_t> paletteAt;
    if (whole.complete && markerAtEnd && whole.dataEnd <= endMarker)
        paletteAt = endMarker;
    else if (whole.complete && whole.dataEnd + TrailingPaletteSize <= fileSize_ && byteAt(whole.dataEnd) == 0x0C)
        paletteAt = whole.dataEnd;
    else if (markerAtEnd && !(whole.complete && header_.paletteInfo == 2))
        paletteAt = endMarker;
    else if (whole.complete && whole.dataEnd < fileSize_ && byteAt(whole.dataEnd) == 0x0C)
        paletteAt = whole.dataEnd; // the file ends inside the palette, or right after its marker

    std::vector<uint8_t> paletteBytes;
    if (paletteAt) {
        paletteBytes.assign(768, 0);
        FileByteReader reader(file_, *paletteAt + 1, *paletteAt + TrailingPaletteSize);
        const std::size_t got = reader.read(paletteBytes.data(), 768);
        if (got < 768) {
            // The missing colours, and a partly present last one, stay black.
            paletteColoursFound_ = unsigned(got / 3);
            std::fill(paletteBytes.begin() + std::ptrdiff_t(got / 3 * 3), paletteBytes.end(), 0);
        }
        dataEnd_ = *paletteAt;
        if (!whole.complete || whole.dataEnd > *paletteAt)
            whole = scanPixelData(dataEnd_);
    }
    // A cut palette is not a grayscale placeholder: its missing entries are black, as reported.
    Palette palette = paletteColoursFound_
        ? rgbTriples(paletteBytes.data(), 256)
        : trailingPaletteColours(paletteBytes.empty() ? nullptr : paletteBytes.data());
    // Only the colours the pixels use are stored, with the fewest bits that index them.
    palette.resize(std::size_t(whole.maxIndex) + 1);
    format_.palette = std::move(palette);
    format_.bitDepth = uint8_t(smallestDepthFor(whole.maxIndex));
}

void PcxReader::readRow(uint8_t *pngRow)
{
    const std::size_t n = scanline_.size();
    if (useCache_) {
        const std::size_t at = std::size_t(rowsRead_) * n;
        if (at < cache_.size())
            std::memcpy(scanline_.data(), &cache_[at], n);
        else
            std::memset(scanline_.data(), 0, n);
        if (cacheIncompleteRow_ && rowsRead_ >= *cacheIncompleteRow_ && !firstTruncatedRow_)
            firstTruncatedRow_ = rowsRead_;
    } else {
        const std::size_t got = scanlines_->readScanline(scanline_.data(), n);
        if (got < n) {
            std::memset(scanline_.data() + got, 0, n - got);
            if (!firstTruncatedRow_)
                firstTruncatedRow_ = rowsRead_;
        }
    }
    ++rowsRead_;
    if (!dropAlpha_) {
        unpacker_->unpack(scanline_.data(), pngRow);
        return;
    }
    unpacker_->unpack(scanline_.data(), fullRow_.data());
    for (std::size_t x = 0; x < header_.width; ++x)
        std::memcpy(pngRow + 3 * x, &fullRow_[4 * x], 3);
}
