#include "conversion/ConverterCommand.h"

QStringList ConverterArguments(const QString &outputPath, const QString &inputPath)
{
    return {QStringLiteral("-out"), QStringLiteral("png"), QStringLiteral("-o"), outputPath, inputPath};
}

QString PngNameFor(const QString &inputPath, PathStyle style)
{
    return QString::fromStdString(RemoveExtension(GetFileName(inputPath.toStdString(), style)))
        + QStringLiteral(".png");
}

// Folder and name are always joined with a separator; the doubled one that a folder ending in a
// separator gives is collapsed again.
QString OutputPathInFolder(const QString &inputPath, const QString &folder, PathStyle style)
{
    return QString::fromStdString(CleanBackslashes(
        (folder + QLatin1Char(separatorOf(style)) + PngNameFor(inputPath, style)).toStdString(), style));
}

QString OutputPathBesideInput(const QString &inputPath, PathStyle style)
{
    const QString folder = QString::fromStdString(GetFolderPath(inputPath.toStdString(), style));
    return QString::fromStdString(CleanBackslashes(
        (folder + QLatin1Char(separatorOf(style)) + PngNameFor(inputPath, style)).toStdString(), style));
}
