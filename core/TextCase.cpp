/*
 * Folds case: pure ASCII text is lowered here byte by byte, while text holding any byte of 0x80 or
 * above goes whole to SystemCaseFolded.
 */
#include "core/TextCase.h"

#include <algorithm>

std::string CaseFolded(std::string_view text)
{
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return SystemCaseFolded(text);
    std::string folded(text);
    for (char &c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return folded;
}
