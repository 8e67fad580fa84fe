#include "support/PcxFixture.h"

#include <QFile>

namespace {
void put16(QByteArray &bytes, int at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

QByteArray header(int width, int height, int planes)
{
    QByteArray h(128, '\0');
    h[0] = 0x0A; // manufacturer
    h[1] = 5;    // version
    h[2] = 1;    // run-length encoded
    h[3] = 8;    // bits per pixel per plane
    put16(h, 4, 0);
    put16(h, 6, 0);
    put16(h, 8, width - 1);
    put16(h, 10, height - 1);
    put16(h, 12, 72);
    put16(h, 14, 72);
    h[65] = char(planes);
    put16(h, 66, (width + 1) & ~1); // bytes per line: even, as the format asks
    put16(h, 68, 1);                // colour palette
    return h;
}

void appendRle(QByteArray &out, const QByteArray &line)
{
    for (int i = 0; i < line.size();) {
        int run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i])
            ++run;
        const auto value = uchar(line[i]);
        if (run > 1 || value >= 0xC0)
            out.append(char(0xC0 | run));
        out.append(char(value));
        i += run;
    }
}
} // namespace

namespace PcxFixture {

QByteArray encode24(const QImage &image)
{
    const int w = image.width(), h = image.height();
    QByteArray out = header(w, h, 3);
    const int stride = (w + 1) & ~1;
    for (int y = 0; y < h; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            QByteArray line(stride, '\0');
            for (int x = 0; x < w; ++x) {
                const QRgb p = image.pixel(x, y);
                line[x] = char(plane == 0 ? qRed(p) : plane == 1 ? qGreen(p) : qBlue(p));
            }
            appendRle(out, line);
        }
    }
    return out;
}

QByteArray encode8(const QImage &indexed)
{
    const int w = indexed.width(), h = indexed.height();
    QByteArray out = header(w, h, 1);
    const int stride = (w + 1) & ~1;
    for (int y = 0; y < h; ++y) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < w; ++x)
            line[x] = char(indexed.pixelIndex(x, y));
        appendRle(out, line);
    }
    out.append(char(0x0C));
    const QList<QRgb> table = indexed.colorTable();
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    return out;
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
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString differenceFrom(const QString &pngPath, const QImage &expected)
{
    QImage actual;
    if (!actual.load(pngPath, "PNG"))
        return QStringLiteral("%1 does not decode as PNG").arg(pngPath);
    if (actual.size() != expected.size())
        return QStringLiteral("%1 is %2x%3, expected %4x%5")
            .arg(pngPath)
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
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
    return {};
}

} // namespace PcxFixture
