/*
 * Converts between UTF-16 and WTF-8 by hand. narrowFromWide joins each valid surrogate pair into
 * one code point and encodes every other unit, a lone surrogate included, in one to three bytes.
 * wideFromNarrow decodes one to four bytes at a time, turns anything it cannot decode into U+FFFD,
 * and splits code points above U+FFFF back into pairs.
 */
#include "codec/WideTextWin32.h"

#include <cstdint>

std::string narrowFromWide(const std::wstring &wide)
{
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        uint32_t c = uint16_t(wide[i]);
        // A high surrogate followed by a low one makes one code point: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            const uint32_t low = uint16_t(wide[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 0x3F));
            out += char(0x80 | (c >> 6 & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring wideFromNarrow(const std::string &narrow)
{
    std::wstring out;
    out.reserve(narrow.size());
    const auto byte = [&](std::size_t i) { return i < narrow.size() ? uint8_t(narrow[i]) : uint8_t(0); };
    const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < narrow.size();) {
        const uint8_t b = byte(i);
        uint32_t c;
        std::size_t length;
        if (b < 0x80) {
            c = b;
            length = 1;
        } else if (b >= 0xC2 && b < 0xE0 && continuation(i + 1)) {
            c = uint32_t(b & 0x1F) << 6 | (byte(i + 1) & 0x3F);
            length = 2;
        } else if (b >= 0xE0 && b < 0xF0 && continuation(i + 1) && continuation(i + 2)) {
            c = uint32_t(b & 0x0F) << 12 | uint32_t(byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
            length = 3;
        } else if (b >= 0xF0 && b < 0xF5 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            c = uint32_t(b & 0x07) << 18 | uint32_t(byte(i + 1) & 0x3F) << 12 | uint32_t(byte(i + 2) & 0x3F) << 6
                | (byte(i + 3) & 0x3F);
            length = 4;
        } else {
            c = 0xFFFD; // not text this side ever produced
            length = 1;
        }
        // Three-byte values below 0x800 are over-long, but three-byte surrogate values are kept,
        // so a lone surrogate comes back as the same unit.
        if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)))
            c = 0xFFFD; // over-long or out of range
        if (c >= 0x10000) {
            // For example, 0x1F600 - 0x10000 = 0xF600 gives high D800 + 0x3D = D83D and low DC00 +
            // 0x200 = DE00.
            out += wchar_t(0xD800 + ((c - 0x10000) >> 10));
            out += wchar_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += wchar_t(c);
        }
        i += length;
    }
    return out;
}
