/*
 * Scrambles each byte by adding a repeating key byte and wrapping the sum into 1 to 255, writing
 * every sum as one UTF-8 code point; unscrambling reads the code points back and subtracts.
 */
#include "core/TextScramble.h"

#include "core/Utf8.h"

#include <vector>

namespace {
// An empty key adds 0, so each byte stays as it is.
int keyByte(std::string_view key, std::size_t i)
{
    return key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
}

void appendCodePoint(std::string &out, int code) // 1 to 255
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else {
        // Sums from 128 to 255 take the two-byte form, which is why the reserve doubles the size.
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}
} // namespace

std::string ScrambleText(std::string_view text, std::string_view key)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        int s = static_cast<unsigned char>(text[i]) + keyByte(key, i);
        // Byte 200 with key byte 100 gives 300, which wraps to 45; unscrambling gives 45 - 100 =
        // -55, which wraps back to 200.
        if (s > 255)
            s -= 255;
        appendCodePoint(out, s);
    }
    return out;
}

std::string UnscrambleText(std::string_view scrambled, std::string_view key)
{
    std::string bytes;
    bytes.reserve(scrambled.size());
    for (std::size_t at = 0; at < scrambled.size();) {
        const char32_t code = NextCodePoint(scrambled, at);
        // The key position is the number of bytes written so far, which equals the index of the
        // code point, so it lines up with ScrambleText.
        int s = (code <= 255 ? int(code) : '?') - keyByte(key, bytes.size());
        if (s < 1)
            s += 255;
        bytes.push_back(static_cast<char>(s));
    }
    return bytes;
}
