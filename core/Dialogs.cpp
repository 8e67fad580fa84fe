/*
 * Tells web addresses from local paths by the text before the first "://".
 */
#include "core/Dialogs.h"

#include <algorithm>

bool IsWebAddress(const std::string &target)
{
    const std::size_t colon = target.find("://");
    if (colon == std::string::npos || colon < 2) // "C://x" is a drive, not a scheme
        return false;
    // Every character before "://" must be a letter, digit, plus, minus or dot.
    return std::all_of(target.begin(), target.begin() + std::ptrdiff_t(colon), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-'
            || c == '.';
    });
}
