#pragma once

#include "core/PathHelpers.h"

#include <QString>
#include <QStringList>

// The converter's arguments for one file, in the converter's fixed order:
// "-out", "png", "-o", output path, input path. Each is one argument as it stands, so paths with
// spaces, quotes or any other characters reach the converter unchanged.
QStringList ConverterArguments(const QString &outputPath, const QString &inputPath);

// The PNG's name for an input: its file name without the extension, plus ".png"
// (a.b.pcx gives a.b.png, readme gives readme.png, .pcx gives .pcx.png).
QString PngNameFor(const QString &inputPath, PathStyle style = nativePathStyle());

// The output path in the chosen folder (the text of Text1, with or without a trailing separator).
QString OutputPathInFolder(const QString &inputPath, const QString &folder, PathStyle style = nativePathStyle());

// The output path beside the input.
QString OutputPathBesideInput(const QString &inputPath, PathStyle style = nativePathStyle());
