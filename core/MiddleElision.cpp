#include "core/MiddleElision.h"

#include "core/Utf8.h"

#include <vector>

namespace {
// The byte offsets at which a character starts, and the end.
std::vector<std::size_t> characterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(at);
        NextCodePoint(text, at);
    }
    starts.push_back(text.size());
    return starts;
}

// The largest count n in [0, limit] for which fits(n) holds, given that fits is true up to some
// count and false after it; fits(0) is assumed.
template <typename Fits> std::size_t largestFitting(std::size_t limit, Fits fits)
{
    std::size_t low = 0, high = limit;
    while (low < high) {
        const std::size_t middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}
} // namespace

std::string ElideMiddle(std::string_view path, int width, const MeasureText &measure)
{
    if (measure(path) <= width)
        return std::string(path);
    const std::string mark = ElisionMark;
    const std::size_t lastSeparator = path.find_last_of("/\\");
    const std::string_view tail = lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator);
    const std::string_view head = path.substr(0, path.size() - tail.size());

    if (measure(mark + std::string(tail)) <= width) {
        const std::vector<std::size_t> starts = characterStarts(head);
        const std::size_t kept = largestFitting(starts.size() - 1, [&](std::size_t n) {
            return measure(std::string(head.substr(0, starts[n])) + mark + std::string(tail)) <= width;
        });
        return std::string(head.substr(0, starts[kept])) + mark + std::string(tail);
    }
    // Not even the file name fits: keep the end of it.
    const std::string_view name = lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1);
    const std::vector<std::size_t> starts = characterStarts(name);
    const std::size_t characters = starts.size() - 1;
    const std::size_t kept = largestFitting(characters, [&](std::size_t n) {
        return measure(mark + std::string(name.substr(starts[characters - n]))) <= width;
    });
    return mark + std::string(name.substr(starts[characters - kept]));
}
