#include "app/qt/CursorFile.h"

#include "core/Failure.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace {
// The directory at the start of an ICO/CUR file: reserved (0), type (1 icon, 2 cursor), count,
// then one 16-byte entry per picture. A cursor entry keeps the hot spot where an icon keeps its
// planes and bit count.
QPoint hotSpotOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    uchar head[6 + 16];
    if (file.read(reinterpret_cast<char *>(head), sizeof head) != qint64(sizeof head))
        return {};
    const auto word = [&](int offset) { return qFromLittleEndian<quint16>(head + offset); };
    if (word(0) != 0 || word(2) != 2 || word(4) == 0)
        return {};
    return QPoint(word(6 + 4), word(6 + 6));
}
} // namespace

QCursor LoadCursorFile(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw Failure(QStringLiteral("Invalid picture: %1 (%2)").arg(path, reader.errorString()).toStdString());
    QPoint hotSpot = hotSpotOf(path);
    if (!picture.rect().contains(hotSpot))
        hotSpot = {};
    return QCursor(QPixmap::fromImage(picture), hotSpot.x(), hotSpot.y());
}
