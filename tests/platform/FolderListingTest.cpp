#include "core/FolderListing.h"

#include "core/Failure.h"
#include "core/FileProbes.h"
#include "support/OpenWatch.h"
#include "support/PermissionTests.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using ::testing::Test;

namespace {

// The tests' paths are TempTree's QStrings; the listing speaks UTF-8.
QStringList GetFilesInFolder(const QString &folder, const QString &pattern)
{
    QStringList names;
    for (const std::string &name : ::GetFilesInFolder(folder.toStdString(), pattern.toStdString()))
        names.append(QString::fromStdString(name));
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

TEST(GetFilesInFolder, ListsFilesOfEveryKindButNeverFolders)
{
    TempTree tree;
    tree.file("b.pcx");
    tree.file("A.PCX");
    tree.file(".hidden.pcx");
    tree.file("notes.txt");
    tree.file("README");
    tree.folder("sub.pcx"); // a folder that matches the pattern is no file
    tree.file("sub.pcx/inner.pcx");

    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.*")),
              QStringList({".hidden.pcx", "A.PCX", "README", "b.pcx", "notes.txt"}));
    // Letter case does not matter, as on the system the patterns come from.
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.pcx")), QStringList({".hidden.pcx", "A.PCX", "b.pcx"}));
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.PCX")), QStringList({".hidden.pcx", "A.PCX", "b.pcx"}));
    EXPECT_EQ(GetFilesInFolder(tree.root(), "*.doc"), QStringList());
}

TEST(GetFilesInFolder, TrailingSeparatorMakesNoDifference)
{
    TempTree tree;
    tree.file("a.pcx");
    tree.file("b.pcx");
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.*")), sorted(GetFilesInFolder(tree.root() + "/", "*.*")));
    EXPECT_EQ(GetFilesInFolder(tree.root() + "/", "*.*").size(), 2);
}

TEST(GetFilesInFolder, ReturnsEveryNameOfBigFolders)
{
    for (int count : {101, 151}) {
        TempTree tree;
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("img%1.pcx").arg(i, 3, 10, QLatin1Char('0'));
            tree.file(name);
            expected.append(name);
        }
        EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.pcx")), expected) << count;
    }
}

TEST(GetFilesInFolder, FindsUnicodeNames)
{
    TempTree tree;
    const QStringList names = {"Ästhetik.pcx", "日本語.pcx", "emoji 😀.pcx", "ελληνικά.PCX"};
    for (const QString &name : names)
        tree.file(name);
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.pcx")), sorted(names));
}

TEST(GetFilesInFolder, MissingFolderGivesNothingUnreadableFolderFails)
{
    TempTree tree;
    EXPECT_EQ(GetFilesInFolder(tree.at("missing"), "*.*"), QStringList());
    EXPECT_EQ(GetFilesInFolder(tree.file("plain.pcx"), "*.*"), QStringList());
}

TEST(FolderListingAsNobody, UnreadableFolderFailsAndUnreadableFileIsNotListed)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempTree tree;
    tree.file("locked/a.pcx");
    ASSERT_EQ(chmod(QFile::encodeName(tree.at("locked")).constData(), 0), 0);
    try {
        GetFilesInFolder(tree.at("locked"), "*.*");
        ADD_FAILURE() << "listing a folder without permission succeeded";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.code(), ErrorNumber::PermissionDenied);
    }
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0755);

    const QString secret = tree.file("secret.pcx");
    tree.file("open.pcx");
    QFile::setPermissions(secret, QFileDevice::Permissions());
    EXPECT_EQ(GetFilesInFolder(tree.root(), "*.pcx"), QStringList({"open.pcx"}));
}

TEST(GetFilesInFolder, ListsOnlyFilesThatCanBeOpened)
{
    TempTree tree;
    const QString file = tree.file("a.pcx");
    tree.folder("folder.pcx");
    tree.link(file, "link.pcx");
    tree.link(tree.at("gone"), "dangling.pcx");
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("pipe.pcx")).constData(), 0644), 0);
    tree.file("日本語 ü.pcx");
    tree.file("star*name?.pcx"); // legal names here

    // Folders, dangling links and the pipe are no files to open (and the pipe is not waited on).
    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.pcx")),
              sorted({"a.pcx", "link.pcx", "日本語 ü.pcx", "star*name?.pcx"}));
}

// A FIFO or a device node is judged by its type alone: opening one can wait for a writer forever
// or act on the device.
TEST(FileProbes, NeverOpenFifosOrDeviceNodes)
{
    TempTree tree;
    QStringList specials;
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("pipe.pcx")).constData(), 0666), 0);
    specials.append(tree.at("pipe.pcx"));
    if (geteuid() == 0) { // a private twin of /dev/null
        ASSERT_EQ(mknod(QFile::encodeName(tree.at("device.pcx")).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        specials.append(tree.at("device.pcx"));
    }
    tree.link(tree.at("pipe.pcx"), "link-to-pipe.pcx");
    tree.file("photo.pcx");
    for (const QString &special : specials) {
        OpenWatch watch(special);
        ASSERT_TRUE(watch.watching());
        EXPECT_EQ(GetFilesInFolder(tree.root(), "*.pcx"), QStringList({"photo.pcx"}));
        EXPECT_FALSE(watch.opened()) << special.toStdString() << " was opened";
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "the device node case needs root (mknod); the FIFO case ran";
}

// A name whose bytes are no text in the file-name encoding cannot be named again from its
// decoded form: it is left out, like other unusable names, and two of them never become one.
TEST(FileProbes, NamesThatDoNotDecodeAreLeftOut)
{
    TempTree tree;
    tree.file("good.pcx");
    tree.file(QString::fromUtf8("ünïcödé.pcx"));
    for (const char *name : {"bad\xff.pcx", "bad\xfe.pcx", "\xc3(.pcx"}) {
        const QByteArray path = QFile::encodeName(tree.root()) + "/" + name;
        QFile file;
        ASSERT_TRUE(file.open(fopen(path.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    }
    const QByteArray badFolder = QFile::encodeName(tree.root()) + "/dir\xff";
    ASSERT_EQ(mkdir(badFolder.constData(), 0755), 0);

    EXPECT_EQ(sorted(GetFilesInFolder(tree.root(), "*.*")), sorted({"good.pcx", QString::fromUtf8("ünïcödé.pcx")}));
    QStringList names;
    for (const FolderEntry &entry : ListFolder(tree.root().toStdString()))
        names.append(QString::fromStdString(entry.name));
    EXPECT_EQ(sorted(names), sorted({"good.pcx", QString::fromUtf8("ünïcödé.pcx")}));
}

} // namespace
