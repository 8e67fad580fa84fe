// The folders start-up asks for: the program's own folder and the desktop folder.
#include "platform/DesktopFolder.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ProgramFolderTest, IsTheExecutablesFolderWithoutTrailingSeparatorUnlessOverridden)
{
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(ProgramFolder().endsWith(QLatin1Char('/')));
    // BesideProgram joins the folder and the relative name with exactly one separator.
    EXPECT_EQ(BesideProgram(QStringLiteral("x/o.cjs")),
              QCoreApplication::applicationDirPath() + QStringLiteral("/x/o.cjs"));

    // A trailing separator in the override is dropped: "/opt/valdremo/" is read back as
    // "/opt/valdremo".
    SetProgramFolderOverride(QStringLiteral("/opt/valdremo/"));
    EXPECT_EQ(ProgramFolder(), QStringLiteral("/opt/valdremo"));
    EXPECT_EQ(BesideProgram(QStringLiteral("HAND-M.CUR")), QStringLiteral("/opt/valdremo/HAND-M.CUR"));
    SetProgramFolderOverride(QStringLiteral("/"));
    // With the root as override, the result is "/drag.ico", not "//drag.ico".
    EXPECT_EQ(BesideProgram(QStringLiteral("drag.ico")), QStringLiteral("/drag.ico"));
    // An empty QString clears the override, and the executable's folder comes back.
    SetProgramFolderOverride(QString());
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
}

TEST(DesktopFolderTest, DesktopWithOneSeparatorElseHomeElseNothing)
{
    QTemporaryDir root;
    const QString desktop = root.path() + QStringLiteral("/Desktop");
    const QString home = root.path();
    const QString gone = root.path() + QStringLiteral("/gone");
    ASSERT_TRUE(QDir().mkpath(desktop));

    // The result always ends in exactly one separator. Doubled separators on input collapse, and a
    // home that already ends in "/" is not given a second one.
    EXPECT_EQ(DesktopFolderFrom(desktop, home), desktop + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(desktop + QStringLiteral("//"), home), desktop + QStringLiteral("/"));
    // A desktop path that does not exist falls back to home.
    EXPECT_EQ(DesktopFolderFrom(gone, home), home + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(QString(), home + QStringLiteral("/")), home + QStringLiteral("/"));
    EXPECT_EQ(DesktopFolderFrom(QString(), QStringLiteral("/")), QStringLiteral("/"));
    // When neither folder exists, the result is an empty QString rather than a guess.
    EXPECT_EQ(DesktopFolderFrom(gone, gone), QString());
    EXPECT_EQ(DesktopFolderFrom(QString(), QString()), QString());
}

TEST(DesktopFolderTest, FollowsTheUsersDesktopSetting)
{
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME"), savedConfig = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the temporary home, so only the user-dirs.dirs written
    // below is read.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    QDir(home.path()).mkpath(QStringLiteral("Schreibtisch"));
    QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // The setting names a folder other than Desktop, so a match shows that the setting was read
    // and $HOME was expanded, not a default taken.
    dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    dirs.close();

    EXPECT_EQ(GetDesktopFolder(), home.path() + QStringLiteral("/Schreibtisch/"));

    qputenv("HOME", savedHome);
    // qgetenv gives a null array for a variable that was absent. Such a variable is unset again
    // rather than left set to an empty value.
    if (savedConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", savedConfig);
}
