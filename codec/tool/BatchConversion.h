#pragma once

#include "codec/PcxToPng.h"

#include <optional>
#include <string>
#include <vector>

// Converts every input, up to `jobs` at a time (0: one per processor core), each to `output` when
// given (one input only) or beside itself. Each failure prints one line on stderr,
// "pcx2png: INPUT: reason", in the order of the inputs whatever order they finish in. Returns the
// highest exit code. Several at a time run in `jobs` worker processes that take the inputs in turn,
// so that each has its own output file to clean up on a signal and a crash ends one input, not the
// batch.
int convertAll(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
               const ConversionOptions &options, unsigned jobs);
