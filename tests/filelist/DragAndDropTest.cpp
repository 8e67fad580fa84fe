#include "filelist/DragAndDrop.h"
#include "filelist/FileListView.h"
#include "filelist/ListWindowFixture.h"
#include "filelist/TempTree.h"
#include "support/OpenWatch.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

TEST(DropActions, OnlyLocalFilesAreAcceptedAndAlwaysAsACopy)
{
    QMimeData text;
    text.setText("/tmp/a.pcx");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.pcx")});
    QMimeData image;
    image.setImageData(QImage(4, 4, QImage::Format_RGB32));
    const auto files = filesData({"/tmp/a.pcx"});

    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    EXPECT_EQ(DropActionFor(&text, Qt::CopyAction, all), Qt::IgnoreAction);
    EXPECT_EQ(DropActionFor(&web, Qt::CopyAction, all), Qt::IgnoreAction);
    EXPECT_EQ(DropActionFor(&image, Qt::CopyAction, all), Qt::IgnoreAction);
    EXPECT_EQ(DropActionFor(nullptr, Qt::CopyAction, all), Qt::IgnoreAction);
    // A source told "moved" might delete its originals; the files stay where they are.
    EXPECT_EQ(DropActionFor(files.get(), Qt::MoveAction, all), Qt::CopyAction);
    EXPECT_EQ(DropActionFor(files.get(), Qt::LinkAction, Qt::LinkAction), Qt::LinkAction);
}

TEST(DropActions, PathsComeInTheSourcesOrder)
{
    const auto files = filesData({"/b/2.pcx", "/a/1.pcx", "/c/ü 3.pcx"});
    files->setUrls(files->urls() << QUrl("https://example.org/x.pcx"));
    EXPECT_EQ(DroppedPaths(files.get()), QStringList({"/b/2.pcx", "/a/1.pcx", "/c/ü 3.pcx"}));
}

// Drops delivered to the real window's list, as Qt delivers a drag from another program.
class DropOnList : public ListWindowFixture
{
protected:
    QWidget *target() const { return window->ListView1->viewport(); }
    QPoint middle() const { return target()->rect().center(); }

    // Enter, move and drop; returns whether the list accepted the drag.
    bool drag(const QMimeData *data, bool drop = true)
    {
        QDragEnterEvent enter(middle(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target(), &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(middle(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target(), &move);
        if (!move.isAccepted())
            return false;
        lastAction = move.dropAction();
        if (drop) {
            QDropEvent dropEvent(middle(), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target(), &dropEvent);
            QCoreApplication::processEvents(); // the files are added once the drop has returned
        }
        return true;
    }

    Qt::DropAction lastAction = Qt::IgnoreAction;
};

TEST_F(DropOnList, TextOnlyDragsAreRefused)
{
    QMimeData text;
    text.setText("/tmp/a.pcx");
    EXPECT_FALSE(drag(&text));
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.pcx")});
    EXPECT_FALSE(drag(&web));
    // Dropped anyway (a source that ignores the refusal): nothing is added.
    QDropEvent drop(middle(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target(), &drop);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->FileList->count(), 0);
}

TEST_F(DropOnList, FilesBecomeRowsAsSuppliedInOrder)
{
    TempTree tree;
    const QString a = tree.file("a.pcx"), b = tree.file("notes.txt"), c = tree.file("~tilde.pcx");
    const QString hidden = tree.file(".hidden.pcx"); // refused inside a folder, added when dropped itself
    window->FileList->append("/already/there.pcx");
    const auto data = filesData({b, a, c, hidden});
    ASSERT_TRUE(drag(data.get()));
    EXPECT_EQ(lastAction, Qt::CopyAction);
    EXPECT_EQ(rows(), QStringList({"/already/there.pcx", b, a, c, hidden}));

    ASSERT_TRUE(drag(filesData({a}).get())); // dropped again: a second row
    EXPECT_EQ(rows().count(a), 2);
}

TEST_F(DropOnList, VanishedItemsAreSkipped)
{
    TempTree tree;
    const QString a = tree.file("a.pcx");
    ASSERT_TRUE(drag(filesData({tree.at("gone.pcx"), a, tree.at("gone-folder")}).get()));
    EXPECT_EQ(rows(), QStringList({a}));
}

TEST_F(DropOnList, FoldersAreExpandedWithEveryFileBelow)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    tree.file("drop/~photo2.pcx");
    const QString text = tree.file("drop/sub/readme.txt");
    tree.file("drop/.hidden.pcx");
    const QString hiddenFolderFile = tree.file("drop/.cache/inside.pcx"); // hidden folders are scanned
    ASSERT_TRUE(drag(filesData({tree.at("drop")}).get()));
    QStringList got = rows();
    got.sort();
    QStringList expected = {photo, text, hiddenFolderFile};
    expected.sort();
    EXPECT_EQ(got, expected);
}

TEST_F(DropOnList, SeveralFoldersInOneDropListEachFileOnce)
{
    TempTree tree;
    const QString one = tree.file("x/one.pcx");
    const QString two = tree.file("x/y/two.pcx");
    const QString three = tree.file("z/three.pcx");
    const QString loose = tree.file("loose.pcx");
    // x and its own sub-folder y, z, and x again
    ASSERT_TRUE(drag(filesData({tree.at("x"), loose, tree.at("x/y"), tree.at("z"), tree.at("x") + "/"}).get()));
    QStringList got = rows();
    EXPECT_EQ(got.size(), 4) << got.join(", ").toStdString();
    got.sort();
    QStringList expected = {one, two, three, loose};
    expected.sort();
    EXPECT_EQ(got, expected);
    // The loose file keeps its place between the folders it was dropped between.
    EXPECT_EQ(rows().indexOf(loose), 2);
}

TEST_F(DropOnList, LinkLoopsInADroppedFolderEnd)
{
    TempTree tree;
    const QString a = tree.file("top/a.pcx");
    tree.link(tree.at("top"), "top/loop");
    tree.link("..", "top/up");
    ASSERT_TRUE(drag(filesData({tree.at("top")}).get()));
    QStringList got = rows();
    got.sort();
    // top/up leads to the tree's root, which holds only top itself (already visited)
    EXPECT_EQ(got, QStringList({a}));
}

TEST_F(DropOnList, FifosInADroppedFolderAreNeverOpenedOrListed)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("drop/pipe.pcx")).constData(), 0666), 0);
    tree.folder("drop/sub");
    ASSERT_EQ(mkfifo(QFile::encodeName(tree.at("drop/sub/pipe")).constData(), 0666), 0);
    OpenWatch top(tree.at("drop/pipe.pcx")), below(tree.at("drop/sub/pipe"));
    ASSERT_TRUE(top.watching() && below.watching());
    ASSERT_TRUE(drag(filesData({tree.at("drop")}).get()));
    EXPECT_EQ(rows(), QStringList({photo}));
    EXPECT_FALSE(top.opened());
    EXPECT_FALSE(below.opened());
}

// Names whose bytes do not decode in the file-name encoding cannot be opened again from their
// row; two of them would even share one row text. They are left out.
TEST_F(DropOnList, NamesThatDoNotDecodeAreLeftOut)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    const QByteArray folder = QFile::encodeName(tree.at("drop"));
    for (const QByteArray name : {QByteArray("/bad\xff.pcx"), QByteArray("/bad\xfe.pcx"), QByteArray("/dir\xff")}) {
        if (name.startsWith("/dir"))
            ASSERT_EQ(mkdir((folder + name).constData(), 0755), 0);
        else
            ASSERT_EQ(close(open((folder + name).constData(), O_WRONLY | O_CREAT, 0644)), 0);
    }
    ASSERT_EQ(close(open((folder + "/dir\xff/inner.pcx").constData(), O_WRONLY | O_CREAT, 0644)), 0);
    ASSERT_TRUE(drag(filesData({tree.at("drop")}).get()));
    EXPECT_EQ(rows(), QStringList({photo}));
}

TEST_F(DropOnList, DropsAreTakenWhileBusy)
{
    TempTree tree;
    const QString a = tree.file("a.pcx");
    window->setMousePointer(MousePointer::Busy);
    ASSERT_TRUE(drag(filesData({a}).get()));
    EXPECT_EQ(rows(), QStringList({a}));
}

} // namespace
