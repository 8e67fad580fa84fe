#pragma once

#include <QString>

// A light scramble for a stored setting, so that it does not read as plain paths. Not a secret.
//
// Works on the UTF-8 bytes of the text, so every path round-trips whatever its characters: each
// byte c (1 to 255) becomes c + f, less 255 when above 255, where f is the byte of the key at the
// same position (the key repeats). The result is a text of code points 1 to 255, one per byte,
// which the settings store keeps exactly.
QString ScrambleText(const QString &text, const QString &key);

// The inverse: each code point c becomes c − f, plus 255 when below 1; the bytes are read as UTF-8.
// A code point above 255 (a value not made by ScrambleText) stands for the byte "?".
QString UnscrambleText(const QString &scrambled, const QString &key);
