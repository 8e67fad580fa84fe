#pragma once

#include "codec/InputFile.h"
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

// Reads a PCX file row by row as PNG rows. Opening reads the header, finds the palette and decides
// the PNG type. Memory stays proportional to the image width, except that an image of up to 4 MiB of
// scanlines keeps them from the opening pass, so that its rows are not decoded twice.
class PcxReader
{
public:
    // Throws CodecError: InputUnreadable when the file cannot be opened or read, NotPcx when it is
    // not a PCX file we can decode.
    explicit PcxReader(const std::string &path, uint64_t maxPixels = MaxPcxPixels);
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

    // Colours present when the file ends inside the 256-colour palette.
    std::optional<unsigned> paletteColoursFound() const { return paletteColoursFound_; }

    // Device and inode of the open file, to recognise it under another name.
    uint64_t device() const { return file_.identity().device; }
    uint64_t inode() const { return file_.identity().inode; }

private:
    struct ScanResult {
        bool complete = true;
        uint64_t dataEnd = 0;
        uint8_t maxIndex = 0;
        bool anyAlpha = false;
    };
    ScanResult scanPixelData(uint64_t end);
    void settle256ColourPalette();
    void requireFirstRow();
    uint8_t byteAt(uint64_t offset);

    InputFile file_;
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
    std::optional<unsigned> paletteColoursFound_;
};
