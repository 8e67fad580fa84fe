#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the progress bar shows signs of life while one converter runs, tick by tick (one tick per
// 100 ms). Nothing changes for the first 50 ticks; from then on the text counts the ticks beyond
// 50, and every 150 ticks the bar moves one step further, never past the share of the current file.
namespace WaitAnimation {

constexpr int QuietTicks = 50;
constexpr int TicksPerStep = 150;

// The bar's text at this tick, or nothing while the run is still quiet.
std::optional<std::string> textAt(int ticks, std::string_view savedText);

// The bar's value at this tick, or nothing when the bar does not move at this tick.
// startValue is the bar's value when the file began, fileCount the number of files in the run.
std::optional<int> valueAt(int ticks, int startValue, int fileCount);

} // namespace WaitAnimation
