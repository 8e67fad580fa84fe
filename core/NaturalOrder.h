#pragma once

#include "core/TextCase.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

// Names in the order a file manager lists them: letter case does not count, and a run of digits
// counts as one number, so "file2" comes before "file10" and "File1" before "file2". Names that
// differ only in case or in the zeros that lead a number still come in one fixed order
// (fewer leading zeros first, then the plain byte order).
bool NaturalLess(std::string_view a, std::string_view b);

// NaturalLess for names already folded (CaseFolded); the originals break the ties.
bool NaturalLessFolded(std::string_view foldedA, std::string_view a, std::string_view foldedB, std::string_view b);

// Sorts items by a UTF-8 name (nameOf(item)) into that order; each name is folded to one case
// once, not at every comparison.
template <typename Item, typename NameOf> void SortNaturallyBy(std::vector<Item> &items, NameOf nameOf)
{
    std::vector<std::string> folded;
    folded.reserve(items.size());
    for (const Item &item : items)
        folded.push_back(CaseFolded(nameOf(item)));
    std::vector<std::size_t> order(items.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return NaturalLessFolded(folded[x], nameOf(items[x]), folded[y], nameOf(items[y]));
    });
    std::vector<Item> sorted;
    sorted.reserve(items.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}

inline void SortNaturally(std::vector<std::string> &names)
{
    SortNaturallyBy(names, [](const std::string &name) -> std::string_view { return name; });
}
