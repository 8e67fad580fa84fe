/*
 * Makes the window title by dropping trailing words, then clipping by UTF-16 units without
 * splitting a code point.
 */
#include "core/ApplicationTitle.h"

#include "core/Utf8.h"

namespace {
constexpr std::size_t longestTitle = 40;

std::string clipped(std::string_view title)
{
    std::size_t units = 0;
    for (std::size_t at = 0; at < title.size();) {
        const std::size_t start = at;
        // Code points above 0xFFFF take two UTF-16 units, so a 39-unit prefix followed by one such
        // character counts 41 and is cut before it.
        units += NextCodePoint(title, at) > 0xFFFF ? 2 : 1;
        if (units > longestTitle)
            return std::string(title.substr(0, start));
    }
    return std::string(title);
}
} // namespace

std::string ApplicationTitleFor(std::string_view productName)
{
    std::string_view title = productName;
    std::size_t lastBlank = title.rfind(' ');
    if (lastBlank == std::string_view::npos)
        return clipped(title);
    do {
        title = title.substr(0, lastBlank);
        lastBlank = title.rfind(' ');
    } while (Utf16Length(title) > longestTitle && lastBlank != std::string_view::npos);
    return clipped(title);
}
