/*
 * Turns QImages into PCX byte arrays through PcxBuilder, and checks converted output against the
 * image it should show. encode24 lays RGB pixels out as three planes. encode8 writes a single
 * plane of palette indices and then appends the image's colour table. gradient and indexedGradient
 * make repeatable images from a seed. differenceFrom loads a PNG and returns text for the first
 * mismatch, or an empty string when all pixels agree.
 */
#include "support/PcxFixture.h"

#include "support/PcxBuilder.h"

#include <QFile>

namespace {
// Version 5, run-length coded, 8 bits per plane, even bytes per line as the format asks.
PcxFields fieldsFor(const QImage &image, int planes)
{
    PcxFields fields;
    fields.planes = uint8_t(planes);
    fields.width = uint16_t(image.width());
    fields.height = uint16_t(image.height());
    // Rounds the width up to even: 5 gives 6 and 6 stays 6. The default 8 bits make that one byte
    // per pixel per plane.
    fields.bytesPerLine = uint16_t((image.width() + 1) & ~1);
    fields.horizontalDpi = fields.verticalDpi = 72;
    return fields;
}

QByteArray bytesOf(const std::vector<uint8_t> &file)
{
    return QByteArray(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
}
} // namespace

namespace PcxFixture {

QByteArray encode24(const QImage &image)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(std::size_t(image.width()) * std::size_t(image.height()) * 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The pixels are collected interleaved, as planarScanlines expects, and any alpha is
            // dropped.
            rgb.insert(rgb.end(), {uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p))});
        }
    const PcxFields fields = fieldsFor(image, 3);
    return bytesOf(buildPcx(fields, planarScanlines(fields, rgb)));
}

QByteArray encode8(const QImage &indexed)
{
    std::vector<uint8_t> indices;
    indices.reserve(std::size_t(indexed.width()) * std::size_t(indexed.height()));
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indices.push_back(uint8_t(indexed.pixelIndex(x, y)));
    const PcxFields fields = fieldsFor(indexed, 1);
    std::vector<uint8_t> file = buildPcx(fields, indexScanlines(fields, indices));
    std::vector<std::array<uint8_t, 3>> colours;
    for (const QRgb c : indexed.colorTable())
        colours.push_back({uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))});
    // Colours past the 256th are not written, and missing entries come out black.
    appendTrailingPalette(file, colours);
    return bytesOf(file);
}

QImage gradient(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) & 0xFF, (y * 5 + seed * 3) & 0xFF, (x * y + seed) & 0xFF));
    return image;
}

QImage indexedGradient(int width, int height, int colours, int seed)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colours; ++i)
        table.append(qRgb((i * 37 + seed) & 0xFF, (i * 11) & 0xFF, (255 - i * 3) & 0xFF));
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((x / 3 + y * 2 + seed) % colours));
    return image;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Gives true only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString differenceFrom(const QString &pngPath, const QImage &expected)
{
    QImage actual;
    // The checks run in order: that the file decodes as PNG, then its size, then its pixels. Only
    // the first problem is reported.
    if (!actual.load(pngPath, "PNG"))
        return QStringLiteral("%1 does not decode as PNG").arg(pngPath);
    if (actual.size() != expected.size())
        return QStringLiteral("%1 is %2x%3, expected %4x%5")
            .arg(pngPath)
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    // Both images are converted to one format, so sources of different formats are compared by
    // pixel value.
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x)
            if (a.pixel(x, y) != e.pixel(x, y))
                return QStringLiteral("%1 differs at (%2,%3): %4 instead of %5")
                    .arg(pngPath)
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(e.pixel(x, y), 8, 16);
    // An empty string means the PNG matches the expected image.
    return {};
}

} // namespace PcxFixture
