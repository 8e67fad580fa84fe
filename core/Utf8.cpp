/*
 * Decodes UTF-8 one code point at a time; IsValidUtf8 and Utf16Length are loops over
 * NextCodePoint. A malformed sequence gives InvalidCodePoint and moves past one byte only, so the
 * next byte is read as a fresh start.
 */
#include "core/Utf8.h"

namespace {
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
} // namespace

char32_t NextCodePoint(std::string_view text, std::size_t &at)
{
    // at must be below text.size(); the loops that call this ensure it.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    }
    if (length == 0 || at + length > text.size()) {
        ++at;
        return InvalidCodePoint;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            ++at;
            return InvalidCodePoint;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms, values above 0x10FFFF and surrogates, which cannot be written in
    // UTF-8.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return InvalidCodePoint;
    }
    at += length;
    return code;
}

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        // A real replacement character also decodes to InvalidCodePoint; comparing the bytes it
        // consumed tells it apart from a malformed byte, which consumes only one.
        if (NextCodePoint(text, at) == InvalidCodePoint && text.substr(start, at - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::size_t Utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();)
        units += NextCodePoint(text, at) >= 0x10000 ? 2 : 1;
    return units;
}
