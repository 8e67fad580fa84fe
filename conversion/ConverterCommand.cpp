#include "conversion/ConverterCommand.h"

QStringList ConverterArguments(const QString &outputPath, const QString &inputPath)
{
    return {QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-o"), outputPath, inputPath};
}

QString PngNameFor(const QString &inputPath, PathStyle style)
{
    return RemoveExtension(GetFileName(inputPath, style)) + QStringLiteral(".png");
}

// Folder and name are always joined with a separator; the doubled one that a folder ending in a
// separator gives is collapsed again.
QString OutputPathInFolder(const QString &inputPath, const QString &folder, PathStyle style)
{
    return CleanBackslashes(folder + separatorOf(style) + PngNameFor(inputPath, style), style);
}

QString OutputPathBesideInput(const QString &inputPath, PathStyle style)
{
    return CleanBackslashes(GetFolderPath(inputPath, style) + separatorOf(style) + PngNameFor(inputPath, style), style);
}
