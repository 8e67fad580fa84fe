#pragma once

#include "core/PathHelpers.h"

#include <string>
#include <string_view>
#include <vector>

// The converter's arguments for one file, in the converter's fixed order:
// "-out", "png", "-o", output path, input path. Each is one argument as it stands, so paths with
// spaces, quotes or any other characters reach the converter unchanged.
std::vector<std::string> ConverterArguments(std::string_view outputPath, std::string_view inputPath);

// The PNG's name for an input: its file name without the extension, plus ".png"
// (a.b.pcx gives a.b.png, readme gives readme.png, .pcx gives .pcx.png).
std::string PngNameFor(std::string_view inputPath, PathStyle style = nativePathStyle());

// The output path in the chosen folder (as the user typed it, with or without a trailing separator).
std::string OutputPathInFolder(std::string_view inputPath, std::string_view folder,
                               PathStyle style = nativePathStyle());

// The output path beside the input.
std::string OutputPathBesideInput(std::string_view inputPath, PathStyle style = nativePathStyle());
