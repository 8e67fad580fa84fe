#pragma once

#include "codec/ExitCode.h"
#include "codec/PcxHeader.h"
#include "codec/PngWriter.h"

#include <string>

struct ConversionResult {
    ExitCode code = ExitCode::Converted;
    std::string message; // one line, empty on success
};

struct ConversionOptions {
    PngWriterOptions png;
    uint64_t maxPixels = MaxPcxPixels;
    uint32_t fitWithin = 0; // when set, larger images are scaled down to fit within fitWithin x fitWithin
};

// The output name that means standard output.
inline const std::string StandardOutputName = "-";

// Converts one PCX file to a PNG file, or to standard output for StandardOutputName. The target is
// replaced only by a complete PNG; it is never the input file itself, nor anything but a regular
// file (or a link to one) that we may write.
ConversionResult convertPcxToPng(const std::string &inputPath, const std::string &outputPath,
                                 const ConversionOptions &options = {});

class PcxReader;
// Encodes every row of an open PCX file as PNG into the sink (shared by the command and the fuzz
// target), scaled down to fit within fitWithin x fitWithin when that is set and the image is larger.
// Returns Converted or Truncated.
ConversionResult encodePcxAsPng(PcxReader &reader, OutputSink &sink, const PngWriterOptions &options,
                                uint32_t fitWithin = 0);
