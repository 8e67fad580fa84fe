// The reader of the pointer files that lie beside the program.
#include "app/qt/CursorFile.h"

#include "core/Failure.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CursorFileTest, ReadsTheShippedHandAndRejectsWhatIsNoPicture)
{
    const QString hand = qEnvironmentVariable("VALDREMO_SOURCE_DIR") + QStringLiteral("/resources/beside/HAND-M.CUR");
    const QCursor cursor = LoadCursorFile(hand);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
    const QImage picture = cursor.pixmap().toImage();
    EXPECT_EQ(picture.pixelColor(0, 31).alpha(), 0);        // transparent corner
    EXPECT_EQ(picture.pixelColor(6, 0), QColor(Qt::black)); // outline at the finger tip
    EXPECT_EQ(picture.pixelColor(6, 5), QColor(Qt::white)); // inside the finger

    QTemporaryDir dir;
    const QString junk = dir.path() + QStringLiteral("/junk.cur");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\0\2\0\1\0", 6) + QByteArray(40, '\xff')); // a cursor header over garbage
    file.close();
    EXPECT_THROW(LoadCursorFile(junk), Failure);
    EXPECT_THROW(LoadCursorFile(dir.path() + QStringLiteral("/absent.cur")), Failure);
}
