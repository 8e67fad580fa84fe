#pragma once

#include <cstddef>
#include <string_view>

// The core keeps all text as UTF-8 in std::string (see ARCHITECTURE.md, "Text and paths").
// These are the few questions it asks about such text by code point.

// A code point that stands for bytes that are no UTF-8: a stray or truncated sequence, an
// overlong form, a surrogate or a value above U+10FFFF reads as this.
inline constexpr char32_t InvalidCodePoint = 0xFFFD;

// The code point that starts at text[at], and moves at past it. A sequence that is no UTF-8
// yields InvalidCodePoint and moves at by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t &at);

// True when text is well-formed UTF-8: no stray or truncated sequence, overlong form, surrogate
// or value above U+10FFFF (the text U+FFFD itself is well-formed).
bool IsValidUtf8(std::string_view text);

// The length of text in UTF-16 code units, the measure of the system's path limits (260).
std::size_t Utf16Length(std::string_view text);
