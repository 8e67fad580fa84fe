#pragma once

#include <string>
#include <string_view>

// A light scramble for a stored setting, so that it does not read as plain paths. Not a secret.
//
// Works on the UTF-8 bytes of the text, so every path round-trips whatever its characters: each
// byte c (1 to 255) becomes c + f, less 255 when above 255, where f is the byte of the key at the
// same position (the key repeats). The result is a text of code points 1 to 255, one per byte
// (in UTF-8, like all the core's text), which the settings stores keep exactly.
std::string ScrambleText(std::string_view text, std::string_view key);

// The inverse: each code point c becomes c - f, plus 255 when below 1; the bytes are read as
// UTF-8. A code point above 255 (a value not made by ScrambleText) stands for the byte "?".
std::string UnscrambleText(std::string_view scrambled, std::string_view key);
