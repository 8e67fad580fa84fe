// Files and folders dropped on the real window's list, as Qt delivers a drag from another program:
// which drags it takes, and that what it takes reaches AddDroppedItems.
#include "ListWindowFixture.h"
#include "app/qt/FileListView.h"
#include "support/FilesData.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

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

// What a drop adds is AddDroppedItems' rule (tests/filelist/AddDroppedItemsTest.cpp); here only
// that a dropped folder reaches it.
TEST_F(DropOnList, ADroppedFolderIsExpanded)
{
    TempTree tree;
    const QString photo = tree.file("drop/photo.pcx");
    const QString inner = tree.file("drop/sub/inner.pcx");
    ASSERT_TRUE(drag(filesData({tree.at("drop")}).get()));
    QStringList got = rows();
    got.sort();
    EXPECT_EQ(got, QStringList({photo, inner}));
}

TEST_F(DropOnList, DropsAreTakenWhileBusy)
{
    TempTree tree;
    const QString a = tree.file("a.pcx");
    window->setBusy(true);
    ASSERT_TRUE(drag(filesData({a}).get()));
    EXPECT_EQ(rows(), QStringList({a}));
}

} // namespace
