#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The arguments of pcx2png:
//   pcx2png [-out png] -o OUTPUT INPUT     one file, output named
//   pcx2png [-out png] [-j N] INPUT...     each PNG beside its input, N at a time
//   --size N with either form                  scaled down to fit within N x N (thumbnails)
//   pcx2png --help | --version
struct CommandLine {
    enum class Action { Convert, Help, Version };
    Action action = Action::Convert;
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    unsigned jobs = 0;      // inputs converted at a time; 0: one per processor core
    uint32_t fitWithin = 0; // --size N; 0 when not given
    std::string error;      // set when the arguments are unusable
};

CommandLine parseCommandLine(const std::vector<std::string> &args);

// INPUT with its extension (if any, in the last path component) replaced by ".png".
std::string defaultOutputPath(const std::string &input);

std::string helpText();

inline constexpr uint32_t MaxFitWithin = 4096;
