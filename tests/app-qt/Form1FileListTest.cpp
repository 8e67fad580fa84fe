// The file list in the real window: adding by dialog and by folder scan, removing, clearing,
// moving a row by dragging it, and the busy state.
#include "ListWindowFixture.h"
#include "app/qt/FileListView.h"
#include "app/qt/PushButton.h"
#include "helpers/ApplicationTitle.h"
#include "support/TempTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Sends synthetic mouse and key events straight to ListView1 or its viewport. The helpers take
// 1-based row numbers, and rowCenter maps row n to model index n − 1.
class FileListWindow : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        // The view asks this function for the pointer's screen position when scrolling during a
        // drag. A fixed x with the adjustable screenY lets each test choose how high on the screen
        // the pointer is.
        window->ListView1->screenCursorPosition = [this] { return QPoint(100, screenY); };
    }

    void fill(const QStringList &paths) { window->FileList->append(paths); }

    QWidget *viewport() const { return window->ListView1->viewport(); }
    // visualRect is in viewport coordinates, so it serves as the event's local position, and
    // mapToGlobal gives the matching screen position.
    QPoint rowCenter(int row) const { return window->ListView1->visualRect(window->FileList->index(row - 1)).center(); }
    void press(int row)
    {
        QMouseEvent e(QEvent::MouseButtonPress, rowCenter(row), viewport()->mapToGlobal(rowCenter(row)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    void moveTo(int row, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseMove, rowCenter(row), viewport()->mapToGlobal(rowCenter(row)), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    void release(int row)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, rowCenter(row), viewport()->mapToGlobal(rowCenter(row)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    // Follows the event order of a real double click: press, release, double-click, release.
    void doubleClick(int row)
    {
        press(row);
        release(row);
        QMouseEvent e(QEvent::MouseButtonDblClick, rowCenter(row), viewport()->mapToGlobal(rowCenter(row)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
        release(row);
    }
    // Keys go to the view itself, not to its viewport.
    void key(int code)
    {
        QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(window->ListView1, &e);
    }

    // Drag tests move this to 365 to scroll and set it back to 330 to hold still.
    int screenY = 330; // inside the band where a drag never scrolls
};

// ---- The list itself ----

TEST_F(FileListWindow, OneColumnOfFullPathsThatScrollsSideways)
{
    window = startWindow();
    window->resize(600, 500);
    window->show();
    const QString longPath = "/photos/" + QString(300, QLatin1Char('n')) + "/scan.pcx";
    fill({"/a.pcx", longPath});
    QCoreApplication::processEvents();
    EXPECT_EQ(window->ListView1->header()->count(), 1);
    EXPECT_EQ(window->FileList->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "PCX File(s)");
    EXPECT_EQ(window->FileList->data(window->FileList->index(1), Qt::DisplayRole).toString(), longPath);
    // The single column is expected to be 467 px wide, give or take 1, at this window size.
    EXPECT_NEAR(window->ListView1->columnWidth(0), 467, 1);
    // The user widens the column past the list's edge and scrolls sideways.
    window->ListView1->setColumnWidth(0, 3000);
    QCoreApplication::processEvents();
    // A column wider than the view gives a horizontal scroll range instead of being squeezed.
    EXPECT_GT(window->ListView1->horizontalScrollBar()->maximum(), 0);
}

TEST_F(FileListWindow, LongPathsShowTheirFileNameAndTheWholePathAsTooltip)
{
    window = startWindow();
    window->show();
    const QString deep =
        "/photos/" + QString(40, QLatin1Char('n')) + "/with another level of folders/" + QString(60, QLatin1Char('m'));
    const QStringList paths = {"/a.pcx", deep + "/scan-0041.pcx", deep + "/scan-0042.pcx"};
    fill(paths);
    QCoreApplication::processEvents();
    FileListView *view = window->ListView1;
    const QFontMetrics metrics(view->font());
    EXPECT_EQ(view->shownText(1), "/a.pcx"); // short paths stay whole
    for (int row : {2, 3}) {
        const QString shown = view->shownText(row);
        EXPECT_TRUE(shown.startsWith("/photos/nnn")) << shown.toStdString();
        // A long path keeps its start and file name, with the middle replaced by "…/", so the
        // shown text fits the column. The tooltip always holds the full path.
        EXPECT_TRUE(shown.endsWith(QString::fromUtf8("\u2026/") + QString("scan-004%1.pcx").arg(row - 1)))
            << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), view->columnWidth(0));
        EXPECT_EQ(window->FileList->data(window->FileList->index(row - 1), Qt::ToolTipRole).toString(), paths[row - 1]);
    }
    // A wider column shows more of the path, and in the end all of it.
    const int before = view->shownText(2).size();
    view->setColumnWidth(0, view->columnWidth(0) + 200);
    EXPECT_GT(view->shownText(2).size(), before);
    view->setColumnWidth(0, 4000);
    EXPECT_EQ(view->shownText(2), paths[1]);
}

TEST_F(FileListWindow, AHundredThousandRowsGoInAsOneInsertion)
{
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many.append(QStringLiteral("/big/img%1.pcx").arg(i));
    int insertions = 0;
    QObject::connect(window->FileList, &QAbstractItemModel::rowsInserted, [&] { ++insertions; });
    window->FileList->append(many);
    // Appending a list emits rowsInserted once, not once per row, and text(100000) is the last row
    // because rows count from 1.
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(window->FileList->count(), 100000);
    EXPECT_EQ(window->FileList->text(100000), "/big/img99999.pcx");
}

// ---- Adding files with the dialog ----

TEST_F(FileListWindow, AddFilesDialogIsAskedWithItsTitleAndFilter)
{
    // With no scripted answer the dialog counts as cancelled. For this kind, text holds the
    // dialog's title and caption holds the filter.
    window->PushButton1->click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::OpenFiles);
    EXPECT_EQ(dialogs.shown[0].text, "Add File(s) - Hold Ctrl to select multiple files");
    EXPECT_EQ(dialogs.shown[0].caption, "PCX Files (*.pcx)");
    EXPECT_EQ(window->FileList->count(), 0); // cancelled: nothing, and no message
}

TEST_F(FileListWindow, AddFilesRowRules)
{
    fill({"/first.pcx"});
    // A single chosen file is added exactly as returned, double slash included. Several files are
    // appended in the dialog's order, duplicates kept.
    dialogs.openFilesAnswers.enqueue({"/in//odd/one.pcx"}); // one file: exactly as returned
    window->PushButton1_Click();
    dialogs.openFilesAnswers.enqueue({"/in/b.pcx", "/in/a.pcx", "/in/b.pcx"}); // several, in the dialog's order
    window->PushButton1_Click();
    dialogs.openFilesAnswers.enqueue({"/x.pcx", "/Y.PCX"}); // several in the root folder
    window->PushButton1_Click();
    EXPECT_EQ(
        rows(),
        QStringList({"/first.pcx", "/in//odd/one.pcx", "/in/b.pcx", "/in/a.pcx", "/in/b.pcx", "/x.pcx", "/Y.PCX"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// ---- Removing and clearing ----

TEST_F(FileListWindow, DeleteKeyAndDoubleClickRemoveTheSelectedRow)
{
    fill({"/a", "/b", "/c", "/d"});
    // Rows count from 1, so this selects "/b".
    window->ListView1->selectRow(2);
    key(Qt::Key_Delete);
    EXPECT_EQ(rows(), QStringList({"/a", "/c", "/d"}));

    key(Qt::Key_Backspace); // other keys do nothing to the rows
    key(Qt::Key_A);
    EXPECT_EQ(rows().size(), 3);

    // Rows are now "/a", "/c", "/d", so a double-click on row 3 removes "/d".
    doubleClick(3);
    EXPECT_EQ(rows(), QStringList({"/a", "/c"}));
}

TEST_F(FileListWindow, RemovingOneOfTwoEqualRowsLeavesTheOther)
{
    fill({"/same", "/same"});
    // Removal goes by the selected position, not by matching the path, so the equal row survives.
    window->ListView1->selectRow(1);
    key(Qt::Key_Delete);
    EXPECT_EQ(rows(), QStringList({"/same"}));
}

TEST_F(FileListWindow, NothingIsRemovedWithoutSelectionOrFromAnEmptyList)
{
    key(Qt::Key_Delete);
    // On an empty list these calls change nothing and show no dialog. With a row but no selection,
    // Delete does nothing.
    window->ListView1_DblClick();
    window->PushButton6_Click();
    EXPECT_EQ(window->FileList->count(), 0);
    fill({"/a"});
    window->ListView1->clearSelection();
    key(Qt::Key_Delete);
    EXPECT_EQ(rows(), QStringList({"/a"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(FileListWindow, ClearListEmptiesTheList)
{
    fill({"/a", "/b"});
    // Clearing resets DragSourceRow to 0 along with the rows.
    window->DragSourceRow = 2;
    window->PushButton6->click();
    EXPECT_EQ(window->FileList->count(), 0);
    EXPECT_EQ(window->DragSourceRow, 0);
}

TEST_F(FileListWindow, RemoveEditsDoNothingWhileBusy)
{
    fill({"/a", "/b", "/c"});
    window->ListView1->selectRow(2);
    // While busy, Delete, double-click and Clear List all leave the rows alone. Once busy is
    // cleared, Clear List works again.
    window->setBusy(true);
    key(Qt::Key_Delete);
    doubleClick(2);
    window->PushButton6->click();
    EXPECT_EQ(rows(), QStringList({"/a", "/b", "/c"}));
    window->setBusy(false);
    window->PushButton6->click();
    EXPECT_EQ(window->FileList->count(), 0);
}

TEST_F(FileListWindow, DragSourceRowFollowsRemovals)
{
    fill({"/a", "/b", "/c"});
    window->DragSourceRow = 3;
    window->ListView1->selectRow(1);
    key(Qt::Key_Delete);
    // Removing row 1, above the source, shifts the source from 3 to 2. Then removing row 2, the
    // source row itself, sets it to 0.
    EXPECT_EQ(window->DragSourceRow, 2); // still the row holding "/c"
    window->ListView1->selectRow(2);
    key(Qt::Key_Delete);
    EXPECT_EQ(window->DragSourceRow, 0);
}

// ---- Moving a row by dragging ----

TEST_F(FileListWindow, DraggingRowOneDownToFour)
{
    fill({"/1", "/2", "/3", "/4", "/5"});
    press(1);
    EXPECT_TRUE(window->ListButtonDown);
    EXPECT_EQ(window->DragSourceRow, 1);
    // Each move onto the next row moves the dragged row down by one. After rows 2, 3 and 4, "/1"
    // sits at row 4, and the selection and DragSourceRow follow it.
    for (int row : {2, 3, 4})
        moveTo(row);
    release(4);
    EXPECT_EQ(rows(), QStringList({"/2", "/3", "/4", "/1", "/5"}));
    EXPECT_EQ(window->ListView1->selectedRow(), 4);
    EXPECT_EQ(window->DragSourceRow, 4);
    EXPECT_FALSE(window->ListButtonDown);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);

    // Without the button held, moves change nothing.
    moveTo(1, Qt::NoButton);
    EXPECT_EQ(rows(), QStringList({"/2", "/3", "/4", "/1", "/5"}));
}

TEST_F(FileListWindow, EqualPathsNeverTradePlaces)
{
    fill({"/same", "/other", "/same"});
    press(1);
    // Dragging straight onto a row holding the same path swaps nothing and leaves the source at
    // row 1.
    moveTo(3);
    EXPECT_EQ(rows(), QStringList({"/same", "/other", "/same"}));
    EXPECT_EQ(window->DragSourceRow, 1);
}

TEST_F(FileListWindow, RowClickShowsTheDragPointerWhenItsPictureIsThere)
{
    fill({"/a", "/b"});
    press(1); // no drag.ico beside the program: the click still works
    EXPECT_EQ(window->DragSourceRow, 1);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    release(1);

    // The picture is written after the window exists, yet the next press uses it, so drag.ico is
    // looked up at press time. Release restores the arrow.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(programFolder.path() + "/drag.ico"));
    press(2);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);
    release(2);
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FileListWindow, DragScrollsByThePointersScreenPosition)
{
    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many.append(QStringLiteral("/row%1").arg(i));
    fill(many);
    QCoreApplication::processEvents();
    // A row counts as visible only when its whole rectangle lies inside the viewport.
    const auto visible = [this](int row) {
        const QRect r = window->ListView1->visualRect(window->FileList->index(row - 1));
        return viewport()->rect().contains(r);
    };
    // Find the last row fully shown, drag onto it with the pointer low on the screen.
    int last = 1;
    while (visible(last + 1))
        ++last;
    // Guarantees the list is taller than the view, so there is room to scroll.
    ASSERT_LT(last, 100);
    press(last - 1);
    // At screen y 365, moving onto the last fully shown row scrolls so that the next row comes
    // into view.
    screenY = 365;
    moveTo(last);
    EXPECT_TRUE(visible(last + 1)) << "the row after the dragged one is brought into view";

    // In the quiet band nothing scrolls, wherever the list-relative position is.
    const int scrolled = window->ListView1->verticalScrollBar()->value();
    screenY = 330;
    const int bottom = last;
    int now = bottom;
    while (visible(now + 1))
        ++now;
    moveTo(now);
    // Back at 330, moving onto the new bottom row leaves the scroll value unchanged. Scrolling
    // therefore depends on the pointer's screen height, not on where the row sits in the list.
    EXPECT_EQ(window->ListView1->verticalScrollBar()->value(), scrolled);
}

// ---- Folder scan ----

class FolderScanWindow : public FileListWindow
{
protected:
    // The tree mixes matching names of both cases, other extensions, names starting with "~" or
    // ".", and two levels of subfolders.
    TempTree tree;
    void SetUp() override
    {
        FileListWindow::SetUp();
        tree.file("a.pcx");
        tree.file("B.PCX");
        tree.file("c.txt");
        tree.file("~skip.pcx");
        tree.file(".hidden.pcx");
        tree.file("sub/d.pcx");
        tree.file("sub/deeper/e.pcx");
        tree.file("sub/deeper/f.doc");
    }
    QStringList sortedRows() const
    {
        QStringList r = rows();
        r.sort();
        return r;
    }
};

TEST_F(FolderScanWindow, AsksForTheExtensionThenTheFolderAndAddsEveryMatch)
{
    store("LastFolder", "/somewhere/before");
    dialogs.inputAnswers.enqueue("pcx");
    dialogs.pickFolderAnswers.enqueue(tree.root());
    window->PushButton4->click();

    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Shown::Input);
    EXPECT_EQ(dialogs.shown[0].text,
              "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc "
              "for all doc files, etc.)");
    EXPECT_EQ(dialogs.shown[0].caption, ApplicationTitle());
    EXPECT_EQ(dialogs.shown[0].start, "pcx"); // the default answer
    EXPECT_EQ(dialogs.shown[1].kind, ScriptedDialogs::Shown::PickFolder);
    EXPECT_EQ(dialogs.shown[1].text, "Please select folder:");
    EXPECT_EQ(dialogs.shown[1].start, "/somewhere/before");

    // The match ignores case, so B.PCX is included. "~skip.pcx", ".hidden.pcx" and the .txt and
    // .doc files are left out.
    QStringList expected = {tree.at("a.pcx"), tree.at("B.PCX"), tree.at("sub/d.pcx"), tree.at("sub/deeper/e.pcx")};
    expected.sort();
    EXPECT_EQ(sortedRows(), expected);
    // Breadth-first: the chosen folder's own files come first.
    EXPECT_FALSE(rows()[0].contains("/sub/"));
    EXPECT_FALSE(rows()[1].contains("/sub/"));
    // The deepest match comes last.
    EXPECT_EQ(rows()[3], tree.at("sub/deeper/e.pcx"));

    // Both answers are stored in settings, LastFolder is also kept on the window, and the pointer
    // is reset.
    EXPECT_EQ(stored("Extension"), "pcx");
    EXPECT_EQ(stored("LastFolder"), tree.root());
    EXPECT_EQ(window->LastFolder, tree.root());
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FolderScanWindow, StarListsEveryFileAndAScanTwiceListsTwice)
{
    store("Extension", "txt");
    dialogs.inputAnswers.enqueue("*");
    dialogs.pickFolderAnswers.enqueue(tree.at("sub"));
    window->PushButton4_Click();
    // The stored extension is offered as the default answer. "*" takes every file in sub and
    // below, the .doc included.
    EXPECT_EQ(dialogs.shown[0].start, "txt");
    QStringList expected = {tree.at("sub/d.pcx"), tree.at("sub/deeper/e.pcx"), tree.at("sub/deeper/f.doc")};
    expected.sort();
    EXPECT_EQ(sortedRows(), expected);
    EXPECT_EQ(stored("Extension"), "*");

    dialogs.inputAnswers.enqueue("doc");
    dialogs.pickFolderAnswers.enqueue(tree.at("sub") + "/"); // a trailing separator is dropped by the picker
    window->PushButton4_Click();
    dialogs.inputAnswers.enqueue("doc");
    dialogs.pickFolderAnswers.enqueue(tree.at("sub"));
    window->PushButton4_Click();
    // With or without the trailing slash, each scan adds f.doc again. mid(3) skips the three rows
    // from the first scan.
    EXPECT_EQ(rows().mid(3), QStringList({tree.at("sub/deeper/f.doc"), tree.at("sub/deeper/f.doc")}));
}

TEST_F(FolderScanWindow, AnswerIsUsedAsTyped)
{
    tree.file("x..pcx");
    // The answer is used as typed, so ".pcx" matches only "x..pcx".
    dialogs.inputAnswers.enqueue(".pcx"); // "*..pcx"
    dialogs.pickFolderAnswers.enqueue(tree.root());
    window->PushButton4_Click();
    EXPECT_EQ(rows(), QStringList({tree.at("x..pcx")}));
    EXPECT_EQ(stored("Extension"), ".pcx");
}

TEST_F(FolderScanWindow, CancelInTheInputBoxChangesNothing)
{
    store("Extension", "bmp");
    // Only the input box appears, and the stored extension is not touched.
    window->PushButton4_Click(); // no scripted answer: cancelled
    EXPECT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(stored("Extension"), "bmp");
    EXPECT_EQ(window->FileList->count(), 0);
}

TEST_F(FolderScanWindow, CancelInThePickerKeepsTheNewExtension)
{
    store("LastFolder", "/before");
    dialogs.inputAnswers.enqueue("txt");
    // The extension was saved as soon as it was accepted. LastFolder stays as it was and no rows
    // are added.
    window->PushButton4_Click(); // picker cancelled
    EXPECT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(stored("Extension"), "txt");
    EXPECT_EQ(stored("LastFolder"), "/before");
    EXPECT_EQ(window->FileList->count(), 0);
    EXPECT_EQ(window->mousePointer(), MousePointer::Default);
}

TEST_F(FolderScanWindow, FolderWithoutMatchesAddsNothingAndSaysNothing)
{
    dialogs.inputAnswers.enqueue("xyz");
    dialogs.pickFolderAnswers.enqueue(tree.root());
    window->PushButton4_Click();
    EXPECT_EQ(window->FileList->count(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FolderScanWindow, WindowStaysResponsiveAndRemoveEditsWaitWhileScanning)
{
    for (int i = 0; i < 40; ++i)
        tree.file(QStringLiteral("many/f%1/x.pcx").arg(i));
    fill({"/kept.pcx"});
    bool ranDuringScan = false;
    bool busyDuringScan = false;
    // This runs only if the scan lets events through. It records that the window is busy and tries
    // Clear List and Delete, which must leave "/kept.pcx" in place.
    QTimer::singleShot(0, window.get(), [&] {
        ranDuringScan = true;
        busyDuringScan = window->isBusy();
        window->PushButton6->click(); // Clear List must wait
        window->ListView1->selectRow(1);
        window->ListView1_KeyDown(Qt::Key_Delete, Qt::NoModifier);
    });
    dialogs.inputAnswers.enqueue("pcx");
    dialogs.pickFolderAnswers.enqueue(tree.root());
    window->PushButton4_Click();
    EXPECT_TRUE(ranDuringScan);
    EXPECT_TRUE(busyDuringScan);
    EXPECT_EQ(rows().first(), "/kept.pcx");
    // 1 kept row + 2 in the chosen folder + 2 under sub + 40 under many = 45.
    EXPECT_EQ(window->FileList->count(), 1 + 2 + 2 + 40);
    EXPECT_FALSE(window->isBusy());
}

TEST_F(FolderScanWindow, LinkLoopsEndAndListEachFileOnce)
{
    // Both links point back to an ancestor folder. The scan must still finish and list the four
    // real matches once each.
    tree.link(tree.root(), "sub/deeper/loop");
    tree.link(tree.at("sub"), "again");
    dialogs.inputAnswers.enqueue("pcx");
    dialogs.pickFolderAnswers.enqueue(tree.root());
    window->PushButton4_Click();
    EXPECT_EQ(window->FileList->count(), 4);
}

} // namespace
