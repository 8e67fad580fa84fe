/*
 * Turns the fixed 128-byte PCX header into a PcxHeader, and throws CodecError with
 * ExitCode::NotPcx and a one-line reason for anything it cannot decode. The checks run in order:
 * length and the 0x0A signature, version, encoding, the bits-per-plane and plane layout, then the
 * derived width and height against bytes per line and the pixel limit. hasPrintResolution
 * separately judges the DPI fields of a header that has already been parsed.
 */
#include "codec/PcxHeader.h"

#include "codec/CodecError.h"

#include <algorithm>
#include <string>

namespace {

uint16_t le16(const uint8_t *p)
{
    // Little-endian: the bytes 0x34 then 0x12 give 0x1234.
    return uint16_t(p[0] | (p[1] << 8));
}

[[noreturn]] void reject(const std::string &reason)
{
    throw CodecError(ExitCode::NotPcx, reason);
}

// Only these bits-per-plane and plane pairs are accepted; any other pair returns false.
bool isKnownLayout(unsigned bits, unsigned planes)
{
    switch (bits) {
    case 1:
        return planes >= 1 && planes <= 4; // monochrome, planar 4/8/16 colours
    case 2:
        return planes == 1; // CGA 4 colours
    case 4:
        return planes == 1; // packed 16 colours
    case 8:
        return planes == 1 || planes == 3 || planes == 4; // 256 colours, RGB, RGBA
    default:
        return false;
    }
}

} // namespace

PcxHeader parsePcxHeader(const uint8_t *b, std::size_t size, uint64_t maxPixels)
{
    if (size < PcxHeader::Size) {
        // A short buffer gets a message with its length only when its first byte still matches the
        // signature.
        if (size == 0 || b[0] != 0x0A)
            reject("not a PCX file");
        reject("not a PCX file (header is only " + std::to_string(size) + " bytes)");
    }
    if (b[0] != 0x0A)
        reject("not a PCX file");

    PcxHeader h;
    h.version = b[1];
    if (h.version != 0 && h.version != 2 && h.version != 3 && h.version != 4 && h.version != 5)
        reject("unsupported PCX version " + std::to_string(h.version));
    if (b[2] > 1)
        reject("unknown PCX encoding " + std::to_string(b[2]));
    h.rleEncoded = b[2] == 1;
    h.bitsPerPixel = b[3];
    h.xMin = le16(b + 4);
    h.yMin = le16(b + 6);
    h.xMax = le16(b + 8);
    h.yMax = le16(b + 10);
    h.horizontalDpi = le16(b + 12);
    h.verticalDpi = le16(b + 14);
    // Bytes 16 to 63 are copied as the 48-byte, 16-entry header palette.
    std::copy(b + 16, b + 64, h.headerPalette.begin());
    h.planes = b[65];
    h.bytesPerLine = le16(b + 66);
    h.paletteInfo = le16(b + 68);

    if (!isKnownLayout(h.bitsPerPixel, h.planes))
        reject("unsupported layout: " + std::to_string(h.bitsPerPixel) + " bits x " + std::to_string(h.planes)
               + " planes");

    // The window is inclusive. Positions are taken modulo 2^16 so that writers storing negative
    // positions (signed 16-bit) still give the right size; a window with Max < Min then wraps to a
    // huge width that the bytes-per-line check below rejects.
    h.width = uint32_t(uint16_t(h.xMax - h.xMin)) + 1;
    h.height = uint32_t(uint16_t(h.yMax - h.yMin)) + 1;

    // Max = Min - 1 wraps to 65536: an empty window, not a real size.
    if (h.width > 0xFFFF || h.height > 0xFFFF)
        reject("empty or inverted image window");

    // These are the bytes one plane row needs, rounded up: a width of 10 at 1 bit gives (10 + 7) /
    // 8 = 2.
    const uint64_t neededBytes = (uint64_t(h.width) * h.bitsPerPixel + 7) / 8;
    if (h.bytesPerLine == 0)
        reject("bytes per line is 0");
    if (h.bytesPerLine < neededBytes)
        reject("bytes per line (" + std::to_string(h.bytesPerLine) + ") too small for width "
               + std::to_string(h.width));
    // Both sides are at most 65535 here, so the 64-bit product cannot overflow.
    if (uint64_t(h.width) * h.height > maxPixels)
        reject("image too large: " + std::to_string(h.width) + " x " + std::to_string(h.height));
    return h;
}

bool hasPrintResolution(const PcxHeader &h)
{
    const unsigned x = h.horizontalDpi, y = h.verticalDpi;
    if (x == 0 || y == 0)
        return false;
    // A picture size stored as DPI, such as a 640 x 480 image with 640 x 480 DPI, is not a
    // resolution.
    if (x == h.width && y == h.height)
        return false;
    static const unsigned screens[][2] = {{320, 200}, {640, 200}, {640, 350},  {640, 480},
                                          {720, 348}, {800, 600}, {1024, 768}, {1280, 1024}};
    for (const auto &s : screens)
        if (x == s[0] && y == s[1])
            return false;
    return true;
}
