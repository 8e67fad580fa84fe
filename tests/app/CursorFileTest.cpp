// The small procedures start-up relies on: application title, program folder, desktop folder and
// the cursor file reader.
#include "helpers/ApplicationTitle.h"
#include "app/CursorFile.h"
#include "platform/Failure.h"
#include "platform/DesktopFolder.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ApplicationTitleTest, DropsTheLastWordAndKeepsAtMostFortyCharacters)
{
    // The last blank-separated word is dropped, then more words while the title is longer than 40.
    // A single word is kept whole if short, else cut to 40 characters. Worked: the long product
    // becomes 53 characters after dropping "Forever", then 50, 46, 43, and finally 38 at "That".
    // "Averyvery...longname Pro" loses "Pro" to leave 41 characters with no blank, so it is cut to
    // 40.
    const std::pair<QString, QString> cases[] = {
        {"Valdremo", "Valdremo"}, // no blank: nothing to drop
        {"Valdremo Converter", "Valdremo"},
        {"Valdremo PCX to PNG Converter", "Valdremo PCX to PNG"},
        {"Extraordinarily Long Product Name That Goes On And On Forever",
         "Extraordinarily Long Product Name That"}, // cut twice more until it fits
        {"Averyveryveryveryveryveryveryverylongname Pro", "Averyveryveryveryveryveryveryverylongnam"},
        {"Averyveryveryveryveryveryveryveryverylongname", "Averyveryveryveryveryveryveryveryverylon"},
    };
    for (const auto &[product, title] : cases) {
        EXPECT_EQ(ApplicationTitleFor(product), title) << product.toStdString();
        EXPECT_LE(ApplicationTitleFor(product).size(), 40);
    }
    // Stores the title for the running application, which ApplicationTitle then returns.
    SetApplicationTitle();
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Valdremo"));
}

TEST(ProgramFolderTest, IsTheExecutablesFolderWithoutTrailingSeparatorUnlessOverridden)
{
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(ProgramFolder().endsWith(QLatin1Char('/')));
    // BesideProgram joins the folder and the relative name with exactly one slash.
    EXPECT_EQ(BesideProgram(QStringLiteral("x/o.cjs")), QCoreApplication::applicationDirPath() + QStringLiteral("/x/o.cjs"));

    // A trailing separator on the override is stripped. The root "/" is kept as "/", and
    // BesideProgram then does not double it, giving "/drag.ico".
    SetProgramFolderOverride(QStringLiteral("/opt/valdremo/"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/valdremo"));
    EXPECT_EQ(BesideProgram(QStringLiteral("HAND-M.CUR")), QStringLiteral("/opt/valdremo/HAND-M.CUR"));
    SetProgramFolderOverride(QStringLiteral("/"));
    EXPECT_EQ(BesideProgram(QStringLiteral("drag.ico")), QStringLiteral("/drag.ico"));
    // An empty override restores the executable's folder and leaves the global state as later
    // tests expect.
    SetProgramFolderOverride(QString());
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
}

// The result is the desktop folder if it exists, with any run of trailing slashes reduced to one.
// Otherwise it is the home folder with one slash, or empty when neither exists; an empty desktop
// argument goes straight to home.
TEST(DesktopFolderTest, DesktopWithOneSeparatorElseHomeElseNothing)
{
    QTemporaryDir root;
    const QString desktop = root.path() + QStringLiteral("/Desktop");
    const QString home = root.path();
    const QString gone = root.path() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(desktop));

    EXPECT_EQ(DesktopFolderFrom(desktop, home), desktop + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(desktop + QStringLiteral("//"), home), desktop + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(gone, home), home + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(QString(), home + QStringLiteral("/")), home + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(QString(), QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(gone, gone), QString());
    EXPECT_EQ(DesktopFolderFrom(QString(), QString()), QString());
}

// Points HOME and XDG_CONFIG_HOME at a fresh folder whose user-dirs.dirs names a non-English
// desktop, so GetDesktopFolder must read the user's setting rather than assume "Desktop".
TEST(DesktopFolderTest, FollowsTheUsersDesktopSetting)
{
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    QDir(home.path()).mkpath(QStringLiteral("Schreibtisch"));
    QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();

    // $HOME inside the file expands to the temporary home.
    EXPECT_EQ(GetDesktopFolder(), home.path() + QStringLiteral("/Schreibtisch/"));

    qputenv("HOME", savedHome);
    // isNull tells an unset variable from one set to empty, so an originally unset XDG_CONFIG_HOME
    // ends up unset again.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}

TEST(CursorFileTest, ReadsTheShippedHandAndRejectsWhatIsNoPicture)
{
    // VALDREMO_SOURCE_DIR points at the source tree that holds the shipped resources.
    const QString hand = qEnvironmentVariable("VALDREMO_SOURCE_DIR") + QStringLiteral("/resources/beside/HAND-M.CUR");
    const QCursor cursor = LoadCursorFile(hand);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    // The hot spot (6, 0) is the fingertip pixel checked below; the picture is at least 32 pixels
    // tall, since row 31 is read.
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
    const QImage picture = cursor.pixmap().toImage();
    EXPECT_EQ(picture.pixelColor(0, 31).alpha(), 0);     // transparent corner
    EXPECT_EQ(picture.pixelColor(6, 0), QColor(Qt::black)); // outline at the finger tip
    EXPECT_EQ(picture.pixelColor(6, 5), QColor(Qt::white)); // inside the finger

    QTemporaryDir dir;
    const QString junk = dir.path() + QStringLiteral("/junk.cur");
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Reserved 0, type 2 for a cursor and count 1 form a valid header; the 0xff bytes where the
    // directory entry and picture belong must raise Failure rather than yield an empty cursor.
    file.write(QByteArray("\0\0\2\0\1\0", 6) + QByteArray(40, '\xff')); // a cursor header over garbage
    file.close();
    EXPECT_THROW(LoadCursorFile(junk), Failure);
    // A missing file raises Failure as well.
    EXPECT_THROW(LoadCursorFile(dir.path() + QStringLiteral("/absent.cur")), Failure);
}
