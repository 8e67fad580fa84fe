/*
 * Tests the path helpers that split, trim and clean paths under Windows or POSIX rules, and the
 * file helpers that check, write and delete files on disk. The table cases pass a PathStyle with
 * each input, so both styles run on any platform. NativeIsPosixHere checks the one-argument forms
 * against the native style. The FileHelpers fixture gives each test a fresh temporary folder.
 * Tests that rely on folder permissions start with SKIP_UNLESS_PERMISSIONS_BIND.
 */
#include "helpers/Failure.h"
#include "helpers/PathHelpers.h"
#include "support/PermissionTests.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One table row: the style to parse with, the input path and the expected result.
struct PathCase {
    PathStyle style;
    QString input;
    QString expected;
};

// gtest calls PrintTo to name a failing parameter, so a failure shows the style and the input
// path.
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << (c.style == PathStyle::Windows ? "Windows " : "Posix ") << '"' << c.input.toStdString() << '"';
}

// Short names that keep each table row on one line.
constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

class GetFileNameTable : public ::testing::TestWithParam<PathCase> {};
TEST_P(GetFileNameTable, TextAfterLastSeparator)
{
    // The result is the text after the last separator of the chosen style. A path ending in a
    // separator gives an empty name, and a path with none comes back whole.
    EXPECT_EQ(GetFileName(GetParam().input, GetParam().style), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(PathHelpers, GetFileNameTable,
                         ::testing::Values(PathCase{W, R"(C:\in\photo.pcx)", "photo.pcx"},
                                           PathCase{W, "photo.pcx", "photo.pcx"},
                                           PathCase{W, R"(C:\in\)", ""},
                                           PathCase{W, R"(\\server\share\a.pcx)", "a.pcx"},
                                           PathCase{W, "", ""},
                                           // the other style's separator is an ordinary character
                                           PathCase{W, "/in/photo.pcx", "/in/photo.pcx"},
                                           PathCase{P, "/in/photo.pcx", "photo.pcx"},
                                           PathCase{P, "photo.pcx", "photo.pcx"},
                                           PathCase{P, "/in/", ""},
                                           PathCase{P, "/", ""},
                                           PathCase{P, R"(/in/a\b.pcx)", R"(a\b.pcx)"},
                                           PathCase{P, "/ünï/çödé €.pcx", "çödé €.pcx"}));

class GetFolderPathTable : public ::testing::TestWithParam<PathCase> {};
TEST_P(GetFolderPathTable, TextUpToAndIncludingLastSeparator)
{
    // Keeps the text up to and including the last separator; without one the result is empty. For
    // example, 'photo.pcx' gives '' and '/photo.pcx' gives '/'.
    EXPECT_EQ(GetFolderPath(GetParam().input, GetParam().style), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(PathHelpers, GetFolderPathTable,
                         ::testing::Values(PathCase{W, R"(C:\in\photo.pcx)", R"(C:\in\)"},
                                           PathCase{W, "photo.pcx", ""},
                                           PathCase{W, R"(C:\photo.pcx)", R"(C:\)"},
                                           PathCase{W, R"(\\server\share\a.pcx)", R"(\\server\share\)"},
                                           PathCase{W, "", ""},
                                           PathCase{P, "/in/photo.pcx", "/in/"},
                                           PathCase{P, "photo.pcx", ""},
                                           PathCase{P, "/photo.pcx", "/"},
                                           PathCase{P, "/in/", "/in/"},
                                           PathCase{P, "", ""}));

TEST(RemoveExtension, CutsBeforeTheLastDotUnlessItIsTheFirstCharacter)
{
    // A dot at index 0 does not start an extension, so '.pcx' and '.' stay whole. '..a' cuts at
    // its last dot, index 1, leaving '.'. The cut is plain text work, so 'dir.d/file' loses
    // everything from its dot on.
    const QList<std::pair<QString, QString>> cases = {
        {"a.b.pcx", "a.b"}, {"photo.pcx", "photo"}, {".pcx", ".pcx"},   {"readme", "readme"},
        {"photo", "photo"}, {"photo.", "photo"},    {"", ""},           {".", "."},
        {"x.", "x"},        {"..a", "."},           {"dir.d/file", "dir"}, // meant for bare names
        {"bild.PCX", "bild"}, {"ñandú.pcx", "ñandú"},
    };
    for (const auto &[input, expected] : cases)
        EXPECT_EQ(RemoveExtension(input), expected) << input.toStdString();
}

class CleanBackslashesTable : public ::testing::TestWithParam<PathCase> {};
TEST_P(CleanBackslashesTable, CollapsesPairsAndKeepsTheLeadingRunAsTheStyleNeeds)
{
    EXPECT_EQ(CleanBackslashes(GetParam().input, GetParam().style), GetParam().expected);
}
// Inside a path, a run of n separators becomes ceil(n/2), because pairs collapse in one pass: 3
// gives 2, 4 gives 2 and 5 gives 3. Under Windows rules a leading run is kept as a pair, so a
// network path stays one. Under POSIX rules the leading run shrinks to a single '/', the root.
INSTANTIATE_TEST_SUITE_P(
    PathHelpers, CleanBackslashesTable,
    ::testing::Values(
        // Windows: inner pairs collapse in one pass, a network path keeps its pair
        PathCase{W, R"(C:\in\\photo.png)", R"(C:\in\photo.png)"},
        PathCase{W, R"(C:\\photo.png)", R"(C:\photo.png)"}, // a drive root joined with "\"
        PathCase{W, R"(C:\in\photo.png)", R"(C:\in\photo.png)"},
        PathCase{W, R"(\\server\share\\a.pcx)", R"(\\server\share\a.pcx)"},
        PathCase{W, R"(\\server\share\a.pcx)", R"(\\server\share\a.pcx)"},
        PathCase{W, R"(\\\\server\share)", R"(\\server\share)"},  // a longer run becomes the pair
        PathCase{W, R"(\\\server\share)", R"(\\server\share)"},
        PathCase{W, R"(\in\\photo.png)", R"(\in\photo.png)"},     // a rooted path stays rooted
        PathCase{W, R"(C:\a\\\b)", R"(C:\a\\b)"},                  // three become two
        PathCase{W, R"(C:\a\\\\b)", R"(C:\a\\b)"},                 // four become two
        PathCase{W, R"(C:\a\\\\\b)", R"(C:\a\\\b)"},               // five become three
        PathCase{W, R"(C:\in\\)", R"(C:\in\)"},
        PathCase{W, "", ""},
        PathCase{W, R"(\)", R"(\)"},
        PathCase{W, R"(\\)", R"(\\)"},
        PathCase{W, "a//b", "a//b"}, // not a separator in this style
        // POSIX counterparts: "/" in the role of the backslash; a leading run means the root
        PathCase{P, "/in//photo.png", "/in/photo.png"},
        PathCase{P, "//photo.png", "/photo.png"}, // the root joined with "/"
        PathCase{P, "/in/photo.png", "/in/photo.png"},
        PathCase{P, "//server/share//a.pcx", "/server/share/a.pcx"},
        PathCase{P, "///in//a.pcx", "/in/a.pcx"},
        PathCase{P, "/a///b", "/a//b"},
        PathCase{P, "/a////b", "/a//b"},
        PathCase{P, "in//photo.png", "in/photo.png"},
        PathCase{P, "/", "/"},
        PathCase{P, "//", "/"},
        PathCase{P, "", ""},
        PathCase{P, "/bilder//straße €.pcx", "/bilder/straße €.pcx"},
        PathCase{P, R"(/a\\b)", R"(/a\\b)"})); // a backslash is an ordinary character here

TEST(PathStyle, NativeIsPosixHere)
{
#ifndef Q_OS_WIN
    // Off Windows, the one-argument forms must follow POSIX rules. The separators of both styles
    // are checked on every platform.
    EXPECT_EQ(nativePathStyle(), PathStyle::Posix);
    EXPECT_EQ(GetFileName("/in/photo.pcx"), "photo.pcx");
    EXPECT_EQ(CleanBackslashes("//in//a.pcx"), "/in/a.pcx");
#endif
    EXPECT_EQ(separatorOf(PathStyle::Windows), QLatin1Char('\\'));
    EXPECT_EQ(separatorOf(PathStyle::Posix), QLatin1Char('/'));
}

// at() builds a path inside the test's own QTemporaryDir. write() marks the test failed through
// ASSERT_TRUE and returns if the file cannot be created. read() returns '<unreadable>' rather than
// empty bytes, so a missing file never matches an empty expected content.
class FileHelpers : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString at(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QByteArray &content) const
    {
        QFile f(at(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(at(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(FileHelpers, FileExistsAndIsFolder)
{
    write("a.pcx", "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    // A link to a name that does not exist, giving a dangling link for the checks below.
    ASSERT_TRUE(QFile::link(at("missing"), at("dangling")));
    ASSERT_TRUE(QFile::link(at("a.pcx"), at("link.pcx")));

    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(at("missing")));
    EXPECT_FALSE(FileExists("/no/such/folder/a.pcx"));
    EXPECT_TRUE(FileExists(at("a.pcx")));
    EXPECT_TRUE(FileExists(at("sub"))); // a folder has a last-modified time too
    EXPECT_TRUE(FileExists(at("link.pcx")));
    EXPECT_FALSE(FileExists(at("dangling"))); // nothing there to read a time from

    EXPECT_FALSE(IsFolder(""));
    EXPECT_FALSE(IsFolder(at("missing")));
    EXPECT_FALSE(IsFolder(at("a.pcx")));
    EXPECT_TRUE(IsFolder(at("sub")));
    // A trailing separator still counts as a folder, and so does the root.
    EXPECT_TRUE(IsFolder(at("sub") + "/"));
    EXPECT_TRUE(IsFolder("/"));
}

TEST_F(FileHelpers, WriteFileIfMissingWritesTheExactBlockOnce)
{
    // The length 10 is passed so the leading zero byte does not end the block, and the 0xff byte
    // stays part of it.
    QByteArray block("\x00\x01payload\xff", 10);
    WriteFileIfMissing(block, at("new.bin"));
    EXPECT_EQ(read("new.bin"), block);

    // An existing file is left untouched, whatever its size or content.
    write("old.bin", "older and longer content");
    WriteFileIfMissing(block, at("old.bin"));
    EXPECT_EQ(read("old.bin"), QByteArray("older and longer content"));

    // An empty block still creates the file, with a size of zero.
    WriteFileIfMissing(QByteArray(), at("empty.bin"));
    EXPECT_TRUE(QFileInfo::exists(at("empty.bin")));
    EXPECT_EQ(QFileInfo(at("empty.bin")).size(), 0);
}

TEST_F(FileHelpers, WriteFileIfMissingFailsLoudlyAndNeverWritesThroughALink)
{
    // A missing parent folder makes the write throw Failure instead of returning quietly.
    EXPECT_THROW(WriteFileIfMissing("x", at("no/such/folder/file.bin")), Failure);

    // A dangling link is no file, yet writing through it would create a file elsewhere.
    ASSERT_TRUE(QFile::link(at("target.bin"), at("trap.bin")));
    EXPECT_THROW(WriteFileIfMissing("x", at("trap.bin")), Failure);
    // target.bin must not appear, which shows nothing was written through the link.
    EXPECT_FALSE(QFileInfo::exists(at("target.bin")));
}

TEST_F(FileHelpers, RemoveFileNeverFails)
{
    write("a.pcx", "x");
    RemoveFile(at("a.pcx"));
    EXPECT_FALSE(QFileInfo::exists(at("a.pcx")));

    EXPECT_NO_THROW(RemoveFile(at("missing")));
    EXPECT_NO_THROW(RemoveFile(""));

    write("readonly.pcx", "x");
    QFile::setPermissions(at("readonly.pcx"), QFileDevice::ReadOwner);
    // Removal succeeds even for a file with only the owner-read bit.
    RemoveFile(at("readonly.pcx"));
    EXPECT_FALSE(QFileInfo::exists(at("readonly.pcx")));

    // A folder is not a file: it stays, and nothing is reported.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_NO_THROW(RemoveFile(at("sub")));
    EXPECT_TRUE(QFileInfo(at("sub")).isDir());
}

TEST_F(FileHelpers, DeleteFileForcedPassesFailuresOn)
{
    // Unlike RemoveFile, a missing file throws Failure.
    EXPECT_THROW(DeleteFileForced(at("missing")), Failure);
    write("a.pcx", "x");
    QFile::setPermissions(at("a.pcx"), QFileDevice::ReadOwner);
    DeleteFileForced(at("a.pcx"));
    EXPECT_FALSE(QFileInfo::exists(at("a.pcx")));

    ASSERT_TRUE(QFile::link(at("missing"), at("dangling")));
    DeleteFileForced(at("dangling")); // the link itself goes
    // exists() follows the link and was already false before the delete. isSymLink is what shows
    // the link itself is gone.
    EXPECT_FALSE(QFileInfo(at("dangling")).isSymLink());
}

// Whether a file can be deleted here is up to its folder; when it cannot, the file is left
// exactly as it was, read-only bit included.
TEST_F(FileHelpers, DeleteFileForcedPermissionsFailedDeleteLeavesTheFileAsItWas)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    write("locked/readonly.pcx", "x");
    ASSERT_EQ(::chmod(QFile::encodeName(at("locked/readonly.pcx")).constData(), 0444), 0);
    // The file is read-only (0444) and its folder is read and execute only (0555), so the folder
    // forbids removing the entry.
    ASSERT_EQ(::chmod(QFile::encodeName(at("locked")).constData(), 0555), 0);
    EXPECT_THROW(DeleteFileForced(at("locked/readonly.pcx")), Failure);
    // RemoveFile is tried too. The lstat below requires the file to still be there afterwards.
    RemoveFile(at("locked/readonly.pcx"));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(at("locked/readonly.pcx")).constData(), &info), 0);
    // 07777 masks out the file type, leaving only the permission bits. 0444 shows the failed
    // delete did not change the read-only bit.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    ::chmod(QFile::encodeName(at("locked")).constData(), 0755);
}

} // namespace
