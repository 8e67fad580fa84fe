// What a drop adds to the list (AddDroppedItems), with the rows handed to a plain callback; the
// window's handing of a real drop to it is tested in tests/app-qt/DropOnListTest.cpp.
#include "core/DroppedItems.h"
#include "core/EventLoopYield.h"
#include "helpers/Utf8Lists.h"
#include "support/OpenWatch.h"
#include "support/RecordedReports.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests build their paths as QStrings (TempTree); a drop's rule takes UTF-8.
void AddDroppedItems(const QStringList &items, EventLoopYield &yield,
                     const std::function<void(const QStringList &rows)> &addRows, const FailureReporter &reportFailure)
{
    ::AddDroppedItems(
        Utf8List(items), yield, [&](const std::vector<std::string> &rows) { addRows(QtList(rows)); }, reportFailure);
}

// The rows a drop of `items` adds, in order, and the batches they came in.
struct Dropped {
    QStringList rows;
    int batches = 0;
    RecordedReports reports;
};

Dropped drop(const QStringList &items)
{
    Dropped d;
    EventLoopYield yield;
    AddDroppedItems(
        items, yield,
        [&](const QStringList &batch) {
            d.rows += batch;
            ++d.batches;
        },
        d.reports.reporter());
    return d;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST(AddDroppedItems, FilesBecomeRowsAsSuppliedInOrderInOneBatch)
{
    TempTree tree;
    const QString a = tree.file("a.pcx"), b = tree.file("notes.txt"), c = tree.file("~tilde.pcx");
    const QString hidden = tree.file(".hidden.pcx"); // refused inside a folder, added when dropped itself
    const Dropped d = drop({b, a, c, hidden, a});
    EXPECT_EQ(d.rows, QStringList({b, a, c, hidden, a}));
    EXPECT_EQ(d.batches, 1);
    EXPECT_TRUE(d.reports.list.isEmpty());
}

TEST(AddDroppedItems, VanishedItemsAreSkipped)
{
    TempTree tree;
    const QString a = tree.file("a.pcx");
    EXPECT_EQ(drop({tree.at("gone.pcx"), a, tree.at("gone-folder")}).rows, QStringList({a}));
}

TEST(AddDroppedItems, FoldersAreExpandedWithEveryFileBelow)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    tree.file("drop/~photo2.pcx");
    const QString text = tree.file("drop/sub/readme.txt");
    tree.file("drop/.hidden.pcx");
    const QString hiddenFolderFile = tree.file("drop/.cache/inside.pcx"); // hidden folders are scanned
    EXPECT_EQ(sorted(drop({tree.at("drop")}).rows), sorted({photo, text, hiddenFolderFile}));
}

TEST(AddDroppedItems, SeveralFoldersInOneDropListEachFileOnce)
{
    TempTree tree;
    const QString one = tree.file("x/one.pcx");
    const QString two = tree.file("x/y/two.pcx");
    const QString three = tree.file("z/three.pcx");
    const QString loose = tree.file("loose.pcx");
    // x and its own sub-folder y, z, and x again
    const QStringList rows = drop({tree.at("x"), loose, tree.at("x/y"), tree.at("z"), tree.at("x") + "/"}).rows;
    EXPECT_EQ(sorted(rows), sorted({one, two, three, loose}));
    // The loose file keeps its place between the folders it was dropped between.
    EXPECT_EQ(rows.indexOf(loose), 2);
}

TEST(AddDroppedItems, LinkLoopsInADroppedFolderEnd)
{
    TempTree tree;
    const QString a = tree.file("top/a.pcx");
    tree.link(tree.at("top"), "top/loop");
    tree.link("..", "top/up");
    // top/up leads to the tree's root, which holds only top itself (already visited)
    EXPECT_EQ(drop({tree.at("top")}).rows, QStringList({a}));
}

TEST(AddDroppedItems, FifosInADroppedFolderAreNeverOpenedOrListed)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("drop/pipe.pcx")).constData(), 0666), 0);
    tree.folder("drop/sub");
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("drop/sub/pipe")).constData(), 0666), 0);
    OpenWatch top(tree.at("drop/pipe.pcx")), below(tree.at("drop/sub/pipe"));
    ASSERT_TRUE(top.watching() && below.watching());
    EXPECT_EQ(drop({tree.at("drop")}).rows, QStringList({photo}));
    EXPECT_FALSE(top.opened());
    EXPECT_FALSE(below.opened());
}

// Names whose bytes do not decode in the file-name encoding cannot be opened again from their
// row; two of them would even share one row text. They are left out.
TEST(AddDroppedItems, NamesThatDoNotDecodeAreLeftOut)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    const QByteArray folder = QFile::encodeName(tree.at("drop"));
    for (const QByteArray &name : {QByteArray("/bad\xff.pcx"), QByteArray("/bad\xfe.pcx"), QByteArray("/dir\xff")}) {
        if (name.startsWith("/dir"))
            ASSERT_EQ(mkdir((folder + name).constData(), 0755), 0);
        else
            ASSERT_EQ(close(open((folder + name).constData(), O_WRONLY | O_CREAT, 0644)), 0);
    }
    ASSERT_EQ(close(open((folder + "/dir\xff/inner.pcx").constData(), O_WRONLY | O_CREAT, 0644)), 0);
    EXPECT_EQ(drop({tree.at("drop")}).rows, QStringList({photo}));
}

TEST(AddDroppedItems, AStoppedDropAddsNothingMore)
{
    TempTree tree;
    const QString a = tree.file("a.pcx");
    EventLoopYield yield;
    EventLoopYield::stopAll();
    QStringList rows;
    AddDroppedItems(
        {a}, yield, [&](const QStringList &batch) { rows += batch; }, RecordedReports().reporter());
    EXPECT_TRUE(rows.isEmpty());
}

} // namespace
