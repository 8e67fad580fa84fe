#pragma once

#include "codec/OutputSink.h"
#include "codec/PngFormat.h"
#include "codec/PngWriter.h"

#include <cstdint>
#include <vector>

// Writes an 8-bit RGB image that has at most 256 colours, held as one index a pixel (row after row)
// into `palette`, in the smallest form that keeps every pixel: a palette PNG of 1, 2, 4 or 8 bits,
// or, when every colour is a gray, a gray PNG where that is not larger.
void writeFewColourPng(OutputSink &sink, const PngFormat &rgbFormat, const Palette &palette,
                       const std::vector<uint8_t> &indices, const PngWriterOptions &options);
