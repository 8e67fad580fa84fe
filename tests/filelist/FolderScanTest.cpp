#include "core/FolderScan.h"

#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FolderFiles.h"
#include "helpers/Utf8Lists.h"
#include "support/OpenWatch.h"
#include "support/PermissionTests.h"
#include "support/RecordedReports.h"
#include "support/ScriptedDialogs.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The scans here meet no failure the scan's trap would report.
void failOnReport(const std::string &procedureTag, const std::string &description, int lineLabel)
{
    ADD_FAILURE() << "reported: " << description << " in " << procedureTag << " at line " << lineLabel;
}

// The tests build their paths as QStrings (TempTree); the scan and the file listing take UTF-8.
using QtRows = std::function<void(const QStringList &rows)>;
AddRows utf8Rows(const QtRows &addRows)
{
    return [addRows](const std::vector<std::string> &rows) { addRows(QtList(rows)); };
}
void GetSubDirectories2016(QStringList &folders, bool recursive, EventLoopYield &yield,
                           const FailureReporter &reportFailure)
{
    std::vector<std::string> list = Utf8List(folders);
    ::GetSubDirectories2016(list, recursive, yield, reportFailure);
    folders = QtList(list);
}
void GetSubDirectories2016(QStringList &folders, bool recursive, const FailureReporter &reportFailure)
{
    EventLoopYield yield;
    GetSubDirectories2016(folders, recursive, yield, reportFailure);
}
void AddFilesOfFolders(const QStringList &folders, const QString &pattern, EventLoopYield &yield, const QtRows &addRows,
                       ErrorTrap *trap = nullptr)
{
    ::AddFilesOfFolders(Utf8List(folders), pattern.toStdString(), yield, utf8Rows(addRows), trap);
}

// Folder lists are compared relative to the tree's root, which makes the expectations readable.
QStringList relative(const TempTree &tree, const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result.append(path.startsWith(tree.root()) ? path.mid(tree.root().size()) : path);
    return result;
}

QStringList sortedWithinLevels(const TempTree &tree, QStringList folders)
{
    // The file system decides the order inside a parent; sort siblings for a stable comparison
    // while keeping the breadth-first levels apart.
    folders = relative(tree, folders);
    std::stable_sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        const auto depth = [](const QString &p) { return p.count(QLatin1Char('/')); };
        if (depth(a) != depth(b))
            return depth(a) < depth(b);
        return a < b;
    });
    return folders;
}

QStringList scan(const QString &folder)
{
    QStringList folders{folder + "/"};
    GetSubDirectories2016(folders, true, failOnReport);
    return folders;
}

TEST(GetSubDirectories2016, ListsEveryLevelBreadthFirst)
{
    TempTree tree;
    tree.folder("a/a1/a11");
    tree.folder("a/a2");
    tree.folder("b/b1");
    tree.file("a/file.pcx");

    const QStringList folders = scan(tree.root());
    EXPECT_EQ(sortedWithinLevels(tree, folders),
              QStringList({"/", "/a/", "/b/", "/a/a1/", "/a/a2/", "/b/b1/", "/a/a1/a11/"}));
    // Grouped by parent in the parents' order: a's children come before b's.
    const QStringList rel = relative(tree, folders);
    const int firstA = int(rel.indexOf("/a/")), firstB = int(rel.indexOf("/b/"));
    const int a1 = int(rel.indexOf("/a/a1/")), b1 = int(rel.indexOf("/b/b1/"));
    EXPECT_EQ(firstA < firstB, a1 < b1);
}

TEST(GetSubDirectories2016, WithoutRecursionOnlyTheDirectSubFolders)
{
    TempTree tree;
    tree.folder("a/deep");
    QStringList folders{tree.root() + "/"};
    GetSubDirectories2016(folders, false, failOnReport);
    EXPECT_EQ(relative(tree, folders), QStringList({"/", "/a/"}));
}

TEST(GetSubDirectories2016, SkipsNamesItWillNotHandle)
{
    TempTree tree;
    tree.folder("good");
    tree.folder("what?");
    tree.folder("tab\there");
    tree.folder(QString("c1") + QChar(0x85));
    tree.folder("日本語");
    tree.folder(".hidden"); // hidden folders are entered (attribute 18)
    EXPECT_EQ(sortedWithinLevels(tree, scan(tree.root())), QStringList({"/", "/.hidden/", "/good/", "/日本語/"}));
}

TEST(GetSubDirectories2016, HonoursThe260CharacterLimits)
{
    TempTree tree;
    const QString longName(255, QLatin1Char('n')); // the file system's own limit is 255 bytes
    tree.folder(longName + "/inner");
    // The folder path passes 260 characters: it is listed, but not opened.
    const QStringList folders = scan(tree.root());
    const bool longPath = (tree.root() + "/" + longName + "/").size() >= 260;
    ASSERT_TRUE(longPath);
    EXPECT_EQ(relative(tree, folders), QStringList({"/", "/" + longName + "/"}));
}

TEST(GetSubDirectories2016, EndsAndListsEachFolderOnceWithLinkLoops)
{
    TempTree tree;
    tree.folder("a/b");
    tree.file("a/b/photo.pcx");
    tree.link(tree.at("a"), "a/b/up");  // a loop back to an ancestor
    tree.link("..", "a/b/parent");      // a relative loop
    tree.link(tree.at("a/b"), "again"); // a second way to the same folder
    tree.link(tree.root(), "a/b/rootlink");

    const QStringList folders = scan(tree.root());
    EXPECT_EQ(folders.size(), 3) << relative(tree, folders).join(", ").toStdString();

    EventLoopYield yield;
    QStringList rows;
    AddFilesOfFolders(folders, "*.*", yield, [&](const QStringList &batch) { rows += batch; });
    EXPECT_EQ(rows.size(), 1);
}

TEST(GetSubDirectories2016, FollowsLinksToFoldersElsewhere)
{
    TempTree outside, tree;
    outside.file("shared/photo.pcx");
    tree.link(outside.at("shared"), "shared");
    EXPECT_EQ(relative(tree, scan(tree.root())), QStringList({"/", "/shared/"}));
}

TEST(GetSubDirectories2016AsNobody, DropsFoldersThatCannotBeListed)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempTree tree;
    tree.file("open/a.pcx");
    tree.file("locked/inner/b.pcx");
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0);
    const QStringList folders = scan(tree.root());
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0755);
    EXPECT_EQ(sortedWithinLevels(tree, folders), QStringList({"/", "/open/"}));

    // A chosen folder that cannot be listed is dropped too: nothing is left to list.
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0);
    EXPECT_EQ(scan(tree.at("locked")), QStringList());
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0755);
}

TEST(GetSubDirectories2016, MissingAndPlainEntriesStayButAddNothing)
{
    TempTree tree;
    const QString file = tree.file("plain.pcx");
    QStringList folders{tree.at("missing/"), file + "/"};
    GetSubDirectories2016(folders, true, failOnReport);
    // Neither is a folder, so neither is opened and neither is taken out.
    EXPECT_EQ(folders, QStringList({tree.at("missing/"), file + "/"}));
}

TEST(AddFilesOfFolders, SkipsTildeNamesAndHiddenArchiveFiles)
{
    TempTree tree;
    tree.file("photo.pcx");
    tree.file("~lock.pcx");
    tree.file(".hidden.pcx"); // attribute 34: refused
    tree.file("sub/notes.txt");
    const QString readOnlyHidden = tree.file(".ro.pcx");
    QFile::setPermissions(readOnlyHidden, QFileDevice::ReadOwner | QFileDevice::ReadUser);

    QStringList folders = {tree.root() + "/", tree.root() + "/sub/"};
    EventLoopYield yield;
    QStringList rows;
    AddFilesOfFolders(folders, "*.*", yield, [&](const QStringList &batch) { rows += batch; });
    rows.sort();
    QStringList expected = {tree.at("photo.pcx"), tree.at("sub/notes.txt")};
    if (TempTree::permissionsAreEnforced())
        expected.append(readOnlyHidden); // 35 is not exactly 34
    expected.sort();
    EXPECT_EQ(rows, expected);
}

TEST(AddFilesOfFoldersAsNobody, AHiddenFileTheUserCannotWriteIsAdded)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempTree tree;
    tree.file(".hidden.pcx"); // 34: refused
    const QString readOnlyHidden = tree.file(".ro.pcx");
    QFile::setPermissions(readOnlyHidden, QFileDevice::ReadOwner | QFileDevice::ReadUser);
    EventLoopYield yield;
    QStringList rows;
    AddFilesOfFolders({tree.root() + "/"}, "*.*", yield, [&](const QStringList &batch) { rows += batch; });
    EXPECT_EQ(rows, QStringList({readOnlyHidden})); // 35 is not exactly 34
}

// The scan decides on a name's type before opening anything: a FIFO is neither opened (which
// could wait for a writer for ever) nor listed, in the chosen folder or below it.
TEST(AddFilesOfFolders, FifosAreNeverOpenedOrListed)
{
    TempTree tree;
    const QString photo = tree.file("sub/photo.pcx");
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("pipe.pcx")).constData(), 0666), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("sub/pipe.pcx")).constData(), 0666), 0);
    OpenWatch top(tree.at("pipe.pcx")), below(tree.at("sub/pipe.pcx"));
    ASSERT_TRUE(top.watching() && below.watching());
    QStringList folders = scan(tree.root());
    EventLoopYield yield;
    QStringList rows;
    AddFilesOfFolders(folders, "*.*", yield, [&](const QStringList &batch) { rows += batch; });
    EXPECT_EQ(rows, QStringList({photo}));
    EXPECT_FALSE(top.opened());
    EXPECT_FALSE(below.opened());
}

TEST(AddFilesOfFoldersAsNobody, AFolderThatCannotBeListedIsReportedUnderTheTrapAndSkippedWithout)
{
    SKIP_UNLESS_PERMISSIONS_BIND();
    TempTree tree;
    tree.file("locked/a.pcx");
    const QString after = tree.file("open/b.pcx");
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0);
    const QStringList folders = {tree.at("locked/"), tree.at("open/")};
    EventLoopYield yield;
    QStringList rows;
    const QtRows collect = [&](const QStringList &b) { rows += b; };

    ScriptedDialogs dialogs;
    AddFilesOfFolders(folders, "*.pcx", yield, collect);
    EXPECT_EQ(rows, QStringList({after}));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    rows.clear();
    RecordedReports reports;
    ErrorTrap trap("Ostrivo2021/08/31.Form1.PushButton4_Click", reports.reporter());
    AddFilesOfFolders(folders, "*.pcx", yield, collect, &trap);
    chmod(QFile::encodeName(tree.at("locked")).constData(), 0755);
    EXPECT_EQ(rows, QStringList({after})); // nothing of the folder before is carried over
    ASSERT_EQ(reports.list.size(), 1);
    EXPECT_EQ(reports.list[0].procedureTag, "Ostrivo2021/08/31.Form1.PushButton4_Click");
    EXPECT_EQ(reports.list[0].lineLabel, 122);
}

TEST(AddFilesOfFolders, RowsOfARootFolderHaveOneSeparator)
{
    // A folder list entry for the root is "//": the row must still read "/name".
    EventLoopYield yield;
    QStringList rows;
    AddFilesOfFolders({"//"}, "*.no-such-extension-here", yield, [&](const QStringList &b) { rows += b; });
    EXPECT_TRUE(rows.isEmpty());
    TempTree tree;
    tree.file("x.pcx");
    AddFilesOfFolders({tree.root() + "//"}, "*.pcx", yield, [&](const QStringList &b) { rows += b; });
    EXPECT_EQ(rows, QStringList({tree.at("x.pcx")}));
}

} // namespace

TEST(LongOperations, GiveUpOnceTheProgramIsClosingButLaterOnesRun)
{
    TempTree tree;
    tree.file("a/photo.pcx");
    tree.file("b/other.pcx");

    EventLoopYield runningAtClose;
    EventLoopYield::stopAll(); // what closing the window does
    QStringList folders{tree.root() + "/"};
    GetSubDirectories2016(folders, true, runningAtClose, failOnReport);
    EXPECT_EQ(folders, QStringList{tree.root() + "/"}) << "the scan went on after the close";
    QStringList rows;
    AddFilesOfFolders(folders, "*", runningAtClose, [&](const QStringList &batch) { rows += batch; });
    EXPECT_TRUE(rows.isEmpty());

    EventLoopYield startedLater;
    folders = {tree.root() + "/"};
    GetSubDirectories2016(folders, true, startedLater, failOnReport);
    AddFilesOfFolders(folders, "*", startedLater, [&](const QStringList &batch) { rows += batch; });
    EXPECT_EQ(rows.size(), 2);
}
