#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Where an output file would be written, in a form that two paths naming the same place share:
// "a.png", "./a.png", "sub/../a.png" and a link to it alike.
struct OutputPlace {
    struct Identity {
        uint64_t device = 0;
        uint64_t file = 0;
        auto operator<=>(const Identity &) const = default;
    };
    Identity folder;
    // Compared byte for byte. On Linux that is how file systems compare names (one that ignores
    // case, FAT, is not recognised: there "A.png" and "a.png" would be one place but count as two);
    // on Windows the name is stored case-folded, as Windows compares names.
    std::string name;

    auto operator<=>(const OutputPlace &) const = default;
};

// Where `path` would be written (a link is followed to the file it names, which is replaced in its
// own folder), or nullopt when that cannot be told: the conversion then fails on its own and says
// why.
std::optional<OutputPlace> outputPlace(const std::string &path);
