/*
 * Builds PCX files as byte vectors for tests. pcxHeaderBytes fills the 128-byte header from
 * PcxFields, and rleEncode run-length codes the pixel bytes; buildPcx joins the two.
 * indexScanlines and planarScanlines first turn pixels into the raw scanlines that buildPcx
 * expects, and appendTrailingPalette may then add a palette after the image data. noiseScanlines
 * gives repeatable filler, and writeFile and readFile move the bytes to and from disk.
 */
#include "PcxBuilder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace {

// Stores the value low byte first: 0x1234 becomes 0x34 at `at` and 0x12 at `at + 1`. Both indexes
// must already be inside `b`.
void put16(std::vector<uint8_t> &b, std::size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

} // namespace

std::vector<uint8_t> pcxHeaderBytes(const PcxFields &s, PcxEncoding encoding)
{
    std::vector<uint8_t> h(128, 0);
    h[0] = 0x0A;
    h[1] = s.version;
    // Raw stores 0 here, and both RLE variants store 1.
    h[2] = encoding == PcxEncoding::Raw ? 0 : 1;
    h[3] = s.bits;
    put16(h, 4, s.xMin);
    put16(h, 6, s.yMin);
    // The end coordinates are inclusive: xMin 10 and width 4 give 13. A width of 0 with xMin 0
    // wraps to 0xFFFF.
    put16(h, 8, uint16_t(s.xMin + s.width - 1));
    put16(h, 10, uint16_t(s.yMin + s.height - 1));
    put16(h, 12, s.horizontalDpi);
    put16(h, 14, s.verticalDpi);
    // The 48 header palette bytes fill offsets 16 to 63. Offset 64 stays zero from the fill above.
    std::copy(s.headerPalette.begin(), s.headerPalette.end(), h.begin() + 16);
    h[65] = s.planes;
    // This is the per-plane line length: bytesPerLine if set, else enough bytes for the width.
    put16(h, 66, s.lineBytes());
    put16(h, 68, s.paletteInfo);
    return h;
}

std::vector<uint8_t> rleEncode(const std::vector<uint8_t> &data, std::size_t lineLength, bool breakAtLines)
{
    std::vector<uint8_t> out;
    std::size_t i = 0;
    while (i < data.size()) {
        // With breakAtLines, a run may not pass the end of the current line: at i = 5 with
        // lineLength 4, the limit is 8. lineLength must then be nonzero.
        const std::size_t limit = breakAtLines ? (i / lineLength + 1) * lineLength : data.size();
        std::size_t run = 1;
        // Capping at 63 keeps the count inside the six low bits, so 0xC0 | run never changes the
        // top two bits.
        while (i + run < limit && run < 63 && data[i + run] == data[i])
            ++run;
        // A run longer than one, or a single byte with both top bits set, gets a count byte. Other
        // single bytes go out bare. For example, {5, 5, 5, 0xC8} becomes C3 05 C1 C8.
        if (run > 1 || data[i] >= 0xC0)
            out.push_back(uint8_t(0xC0 | run));
        out.push_back(data[i]);
        i += run;
    }
    return out;
}

std::vector<uint8_t> buildPcx(const PcxFields &fields, const std::vector<uint8_t> &scanlines, PcxEncoding encoding)
{
    std::vector<uint8_t> file = pcxHeaderBytes(fields, encoding);
    if (encoding == PcxEncoding::Raw) {
        file.insert(file.end(), scanlines.begin(), scanlines.end());
    } else {
        // The line length is the whole scanline of all planes, so with RlePerLine a run may still
        // cross from one plane into the next within a scanline.
        const auto rle = rleEncode(scanlines, fields.scanlineBytes(), encoding == PcxEncoding::RlePerLine);
        file.insert(file.end(), rle.begin(), rle.end());
    }
    return file;
}

void appendTrailingPalette(std::vector<uint8_t> &file, const std::vector<std::array<uint8_t, 3>> &colours)
{
    // The file grows by 769 bytes, and colours after the 256th are ignored.
    file.push_back(0x0C);
    for (std::size_t i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            file.push_back(i < colours.size() ? colours[i][c] : 0);
}

std::vector<uint8_t> indexScanlines(const PcxFields &s, const std::vector<uint8_t> &indices)
{
    const std::size_t bpl = s.lineBytes();
    // The output starts zeroed, so bits past the width and padding bytes up to lineBytes stay 0.
    // Indices are ORed in unmasked, so each must fit in `bits`.
    std::vector<uint8_t> out(s.height * s.scanlineBytes(), 0);
    for (std::size_t y = 0; y < s.height; ++y) {
        uint8_t *line = &out[y * s.scanlineBytes()];
        for (std::size_t x = 0; x < s.width; ++x) {
            const unsigned v = indices[y * s.width + x];
            if (s.planes == 1) {
                const unsigned perByte = 8 / s.bits;
                // The leftmost pixel takes the high bits. With 4 bits, pixel x = 0 shifts by 4 and
                // x = 1 by 0, both into byte 0.
                line[x / perByte] |= uint8_t(v << (8 - s.bits * (x % perByte + 1)));
            } else {
                // Bit p of the index goes to plane p at one bit per pixel, most significant bit
                // first, as x / 8 and 0x80 >> (x % 8) assume.
                for (unsigned p = 0; p < s.planes; ++p)
                    if (v >> p & 1)
                        line[p * bpl + x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

std::vector<uint8_t> planarScanlines(const PcxFields &s, const std::vector<uint8_t> &pixels)
{
    const std::size_t bpl = s.lineBytes();
    std::vector<uint8_t> out(s.height * s.scanlineBytes(), 0);
    for (std::size_t y = 0; y < s.height; ++y)
        for (std::size_t x = 0; x < s.width; ++x)
            for (unsigned p = 0; p < s.planes; ++p)
                out[y * s.scanlineBytes() + p * bpl + x] = pixels[(y * s.width + x) * s.planes + p];
    return out;
}

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // Checks the stream once, after the write, so a failure either to open or to write throws.
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an exception.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> noiseScanlines(const PcxFields &fields, unsigned seed, uint8_t low, unsigned spread)
{
    std::vector<uint8_t> bytes(fields.height * fields.scanlineBytes());
    std::mt19937 rng(seed);
    for (auto &b : bytes)
        b = uint8_t(low + rng() % spread);
    return bytes;
}

std::vector<uint8_t> tinyPcx()
{
    PcxFields s;
    s.planes = 3;
    s.width = 2;
    s.height = 2;
    // lineBytes is (2 * 8 + 7) / 8 = 2, so a scanline has 3 * 2 = 6 bytes, and the 12 bytes hold
    // both scanlines. Each scanline codes as C6 33.
    return buildPcx(s, std::vector<uint8_t>(12, 0x33));
}
