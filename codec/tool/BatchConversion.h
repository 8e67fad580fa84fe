#pragma once

#include "codec/PcxToPng.h"

#include <optional>
#include <string>
#include <vector>

// Converts every input, up to `jobs` at a time (0: one per processor core), each to `output` when
// given (one input only) or beside itself. Of several inputs with the same output, the first is
// converted and the others are refused. Each failure prints one line on stderr,
// "pcx2png: INPUT: reason", in the order of the inputs whatever order they finish in. Returns the
// worst failure, or Truncated when nothing failed but a PNG was written with a warning (BatchLedger).
//
// Several at a time run in `jobs` worker processes, each handed one input at a time by this
// process, so that each has its own output file to clean up on a signal and a crash ends one input,
// not the batch. The workers end when this process ends, however it ends.
int convertAll(const std::vector<std::string> &inputs, const std::optional<std::string> &output,
               const ConversionOptions &options, unsigned jobs);
