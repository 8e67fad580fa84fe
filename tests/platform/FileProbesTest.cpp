/*
 * Tests the file probes FileAttributesOf, FileExists and IsFolder against real files, folders and
 * links that TempTree makes in a temporary tree. The wrappers below hand each QString path to the
 * probe as UTF-8. Attribute results are checked as sums of the values the probe reports: a leading
 * dot adds 2, a link adds 1024, and a file the user cannot write adds 1. Failures are caught as
 * Failure and checked by their code. Tests that need permissions to bind begin with
 * SKIP_UNLESS_PERMISSIONS_BIND.
 */
#include "core/FileProbes.h"

#include "core/Failure.h"
#include "support/PermissionTests.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The tests' paths are TempTree's QStrings; the probes take UTF-8.
int FileAttributesOf(const QString &path)
{
    // The leading :: reaches the probe in the global namespace; unqualified lookup would stop at
    // this QString wrapper.
    return ::FileAttributesOf(path.toStdString());
}
bool FileExists(const QString &path)
{
    return ::FileExists(path.toStdString());
}
bool IsFolder(const QString &path)
{
    return ::IsFolder(path.toStdString());
}

TEST(FileAttributes, SynthesizedFromTheFileSystem)
{
    TempTree tree;
    const QString file = tree.file("a.pcx");
    const QString hidden = tree.file(".hidden.pcx");
    const QString folder = tree.folder("sub");
    const QString hiddenFolder = tree.folder(".cache");
    tree.link(file, "link.pcx");
    tree.link(folder, "linkdir");
    tree.link(tree.at("gone"), "dangling");

    // Tilde files get 32 and folders 16. The dot-named variants add 2 to that value (34, 18), and
    // links add 1024 to what they point at.
    EXPECT_EQ(FileAttributesOf(file), 32);
    EXPECT_EQ(FileAttributesOf(hidden), 34);
    EXPECT_EQ(FileAttributesOf(folder), 16);
    // A trailing separator on a real folder changes nothing.
    EXPECT_EQ(FileAttributesOf(folder + "/"), 16);
    EXPECT_EQ(FileAttributesOf(hiddenFolder), 18);
    EXPECT_EQ(FileAttributesOf(tree.at("link.pcx")), 1024 + 32);
    EXPECT_EQ(FileAttributesOf(tree.at("linkdir")), 1024 + 16);
    EXPECT_EQ(FileAttributesOf(tree.at("linkdir/")), 1024 + 16); // a trailing separator reads the link itself
    // A dangling link still has a link of its own to read, so it gives link plus file (1024 + 32)
    // instead of failing.
    EXPECT_EQ(FileAttributesOf(tree.at("dangling")), 1024 + 32);
    // The root is only checked by mask, so its other bits may differ from system to system.
    EXPECT_EQ(FileAttributesOf("/") & 16, 16);
    EXPECT_EQ(FileAttributesOf("/") & 4, 0);                               // system is never set
    EXPECT_EQ(FileAttributesOf(tree.file("ends with a backslash\\")), 32); // an ordinary character here
    // Nor does a backslash before the dot change the value.
    EXPECT_EQ(FileAttributesOf(tree.file("x\\.y")), 32);
}

TEST(FileAttributesAsNobody, AFileTheUserCannotWriteIsReadOnly)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempTree tree;
    const QString hidden = tree.file(".hidden.pcx");
    // Only owner read is left, so the hidden file goes from 34 to 35.
    QFile::setPermissions(hidden, QFileDevice::ReadOwner);
    EXPECT_EQ(FileAttributesOf(hidden), 35);
    // A plain file in the same tree stays at 32, so the change stays with the one file.
    EXPECT_EQ(FileAttributesOf(tree.file("plain.pcx")), 32);
}

TEST(FileAttributes, FailuresCarryTheirCodes)
{
    TempTree tree;
    // The four paths are: missing, below a missing folder, continuing below a plain file, and
    // empty. Each one must give PathNotFound.
    const QList<QString> missing = {tree.at("missing"), tree.at("missing/deeper"), tree.file("f") + "/x", ""};
    for (const QString &path : missing) {
        try {
            FileAttributesOf(path);
            // ADD_FAILURE instead of FAIL keeps the loop going, so every path gets checked.
            ADD_FAILURE() << "no failure for " << path.toStdString();
        } catch (const Failure &failure) {
            EXPECT_EQ(failure.code(), ErrorNumber::PathNotFound) << path.toStdString();
        }
    }
}

TEST(FileAttributesAsNobody, ALockedFolderDeniesWhatIsInside)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempTree tree;
    tree.file("locked/inner.pcx");
    // Mode 0 takes search permission from the folder, so the file inside cannot be reached even
    // though it exists.
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0);
    try {
        FileAttributesOf(tree.at("locked/inner.pcx"));
        ADD_FAILURE() << "no failure behind a locked folder";
    } catch (const Failure &failure) {
        EXPECT_EQ(failure.code(), ErrorNumber::PermissionDenied);
    }
    // Gives the folder its permissions back; without search and read permission its contents could
    // not be listed or removed.
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0755);
}

TEST(FileProbes, FileExistsAndIsFolder)
{
    TempTree tree;
    const auto at = [&](const QString &name) { return tree.at(name); };
    tree.file("a.pcx");
    tree.folder("sub");
    tree.link(at("missing"), "dangling");
    tree.link(at("a.pcx"), "link.pcx");

    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(at("missing")));
    // FileExists and IsFolder answer false where FileAttributesOf would throw PathNotFound.
    EXPECT_FALSE(FileExists("/no/such/folder/a.pcx"));
    EXPECT_TRUE(FileExists(at("a.pcx")));
    EXPECT_TRUE(FileExists(at("sub"))); // a folder has a last-modified time too
    EXPECT_TRUE(FileExists(at("link.pcx")));
    EXPECT_FALSE(FileExists(at("dangling"))); // nothing there to read a time from

    EXPECT_FALSE(IsFolder(""));
    EXPECT_FALSE(IsFolder(at("missing")));
    EXPECT_FALSE(IsFolder(at("a.pcx")));
    EXPECT_TRUE(IsFolder(at("sub")));
    // As with attributes, a trailing separator on a folder is accepted.
    EXPECT_TRUE(IsFolder(at("sub") + "/"));
    EXPECT_TRUE(IsFolder("/"));
}

} // namespace
