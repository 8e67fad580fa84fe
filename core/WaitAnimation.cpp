#include "core/WaitAnimation.h"

#include <algorithm>
#include <cmath>

namespace WaitAnimation {

std::optional<std::string> textAt(int ticks, std::string_view savedText)
{
    if (ticks < QuietTicks)
        return std::nullopt;
    std::string text(savedText);
    if (!savedText.empty())
        text += ", ";
    return text + "Please wait.. " + std::to_string(ticks - QuietTicks);
}

std::optional<int> valueAt(int ticks, int startValue, int fileCount)
{
    if (ticks < QuietTicks || (ticks - QuietTicks) % TicksPerStep != 0 || fileCount <= 0)
        return std::nullopt;
    // std::nearbyint in the default rounding mode rounds halves to the even neighbour, so from
    // 20 files on the step (0.5 and less) is 0 and the bar stays where it is.
    const double share = 100.0 / fileCount;
    const double step = std::nearbyint(share / 10.0);
    const double cap = std::nearbyint(share + startValue - step);
    const double candidate = double((ticks - QuietTicks) / TicksPerStep) * step + startValue;
    const double value = candidate >= cap ? cap : candidate;
    // The last file of a short run starts at 100; the bar never shows more than its maximum.
    return int(std::clamp(value, 0.0, 100.0));
}

} // namespace WaitAnimation
