#include "core/ConverterCommand.h"

std::vector<std::string> ConverterArguments(std::string_view outputPath, std::string_view inputPath)
{
    return {"-out", "png", "-o", std::string(outputPath), std::string(inputPath)};
}

std::string PngNameFor(std::string_view inputPath, PathStyle style)
{
    return RemoveExtension(GetFileName(inputPath, style)) + ".png";
}

// Folder and name are always joined with a separator; the doubled one that a folder ending in a
// separator gives is collapsed again.
std::string OutputPathInFolder(std::string_view inputPath, std::string_view folder, PathStyle style)
{
    return CleanBackslashes(std::string(folder) + separatorOf(style) + PngNameFor(inputPath, style), style);
}

std::string OutputPathBesideInput(std::string_view inputPath, PathStyle style)
{
    return CleanBackslashes(GetFolderPath(inputPath, style) + separatorOf(style) + PngNameFor(inputPath, style), style);
}
