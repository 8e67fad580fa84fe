#pragma once

#include "codec/ByteSource.h"
#include "codec/PcxHeader.h"
#include "codec/PngFormat.h"
#include "codec/ScanlineUnpacker.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FileByteReader;
class ScanlineReader;

// Images above this many pixels (2048 x 2048) must have pixel data for at least one row in
// MinRowsShare of those they claim: below that a file is not a cut download but a few rows under a
// huge claim, whose black PNG would cost whoever opens it gigabytes. Smaller images need one row.
inline constexpr uint64_t SliverCheckPixels = uint64_t(1) << 22;
inline constexpr uint32_t MinRowsShare = 100;

// Reads a PCX file row by row as PNG rows. Opening reads the header, finds the palette and decides
// the PNG type. Memory stays proportional to the image width, except that an image of up to 4 MiB of
// scanlines keeps them from the opening pass, so that its rows are not decoded twice.
class PcxReader
{
public:
    // Throws CodecError: InputUnreadable when the file cannot be opened or read, NotPcx when it is
    // not a PCX file we can decode.
    explicit PcxReader(const std::string &path, uint64_t maxPixels = MaxPcxPixels);
    // The same over bytes from anywhere (memory, for tests and the fuzzer).
    explicit PcxReader(std::unique_ptr<ByteSource> source, uint64_t maxPixels = MaxPcxPixels);
    ~PcxReader();
    PcxReader(const PcxReader &) = delete;
    PcxReader &operator=(const PcxReader &) = delete;

    const PcxHeader &header() const { return header_; }
    const PngFormat &format() const { return format_; }
    // Bytes of pixel data in the file (the RLE stream or the raw scanlines).
    uint64_t dataSize() const { return dataEnd_ - PcxHeader::Size; }

    // Next row in PNG layout (format().rowBytes() bytes). Pixels beyond the end of the data are
    // index 0 (black; transparent in RGBA).
    void readRow(uint8_t *pngRow);
    // The first row that lacked data, once one has been read.
    std::optional<uint32_t> firstTruncatedRow() const { return firstTruncatedRow_; }
    // Whether the data ran out in a row read already: every row still to come is all zero bytes,
    // so callers may take them in one go instead of reading them.
    bool remainingRowsBlank() const { return remainingRowsBlank_; }

    // Colours present when the file ends inside the 256-colour palette.
    std::optional<unsigned> paletteColoursFound() const { return paletteColoursFound_; }
    // A version-5 256-colour file, not marked grayscale, that ends right after its pixel data: the
    // palette that version always carries is missing (the file was cut there); read as grayscale.
    bool paletteMissing() const { return paletteMissing_; }

    // Device and inode of the open file, to recognise it under another name.
    uint64_t device() const { return file_->identity().device; }
    uint64_t inode() const { return file_->identity().inode; }

private:
    struct ScanResult {
        bool complete = true;
        uint64_t dataEnd = 0;
        uint8_t maxIndex = 0;
        bool anyAlpha = false;
    };
    ScanResult scanPixelData(uint64_t end);
    void settle256ColourPalette();
    void requireRows();
    uint8_t byteAt(uint64_t offset);

    std::unique_ptr<ByteSource> file_;
    uint64_t fileSize_ = 0;
    PcxHeader header_;
    PngFormat format_;
    uint64_t dataEnd_ = 0;
    std::unique_ptr<FileByteReader> bytes_;
    std::unique_ptr<ScanlineReader> scanlines_;
    std::unique_ptr<ScanlineUnpacker> unpacker_;
    std::vector<uint8_t> scanline_;
    std::vector<uint8_t> fullRow_; // RGBA row when the alpha plane is dropped
    bool dropAlpha_ = false;
    bool useCache_ = false; // rows come from cache_, filled by the last scanPixelData()
    std::vector<uint8_t> cache_;
    std::optional<uint32_t> cacheIncompleteRow_;
    uint32_t rowsRead_ = 0;
    std::optional<uint32_t> firstTruncatedRow_;
    bool remainingRowsBlank_ = false;
    std::optional<unsigned> paletteColoursFound_;
    bool paletteMissing_ = false;
};
