#pragma once

#include <functional>

// A whole number from 1 to 100, drawn at random.
using DrawOneToHundred = std::function<int()>;
int DrawFromSystemRandom();

// On about one start in a hundred (when the draw gives 7) opens the maker's home page with the
// desktop's web browser; nothing is awaited.
void OpenHomePageAtRandom(const DrawOneToHundred &draw = DrawFromSystemRandom);
