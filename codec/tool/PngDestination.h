#pragma once

#include "codec/PcxReader.h"
#include "codec/PcxToPng.h"

#include <string>

// Where a decoded PCX goes as PNG, one implementation per platform (tool/posix, tool/win32): an
// output file that appears only when complete, or standard output. Both throw CodecError when the
// output cannot be written.
ConversionResult writePngToFile(PcxReader &reader, const std::string &outputPath, const ConversionOptions &options);
ConversionResult writePngToStandardOutput(PcxReader &reader, const ConversionOptions &options);
