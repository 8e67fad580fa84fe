#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

// Small PCX files built from known Qt images (through the PcxBuilder every test program links), and
// the check that a PNG holds exactly those pixels.
namespace PcxFixture {

// A 24-bit (three 8-bit planes), run-length encoded PCX of the image's pixels.
QByteArray encode24(const QImage &image);

// A 256-colour PCX (one 8-bit plane, palette at the end) of an indexed image.
QByteArray encode8(const QImage &indexed);

// A width × height picture with a different colour at nearly every pixel.
QImage gradient(int width, int height, int seed = 0);

// gradient() reduced to a palette image with the given number of colours.
QImage indexedGradient(int width, int height, int colours, int seed = 0);

bool writeFile(const QString &path, const QByteArray &bytes);

// Empty text when the file at pngPath decodes to exactly the pixels of expected; otherwise why not.
QString differenceFrom(const QString &pngPath, const QImage &expected);

} // namespace PcxFixture
