// The file list's handlers: adding files by dialog, by folder scan, by drag and drop and from
// the samples; removing and clearing rows; moving a row by dragging it.
#include "app/qt/AddFilesDialog.h"
#include "app/qt/ErrorReport.h"
#include "app/qt/FileListView.h"
#include "app/qt/Form1.h"
#include "app/qt/PushButton.h"
#include "app/qt/UntrappedFailure.h"
#include "core/DroppedItems.h"
#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/FolderFiles.h"
#include "core/FolderScan.h"
#include "core/PathHelpers.h"
#include "core/RowDrag.h"
#include "filelist/DragAndDrop.h"
#include "filelist/FileListModel.h"
#include "filelist/SampleFiles.h"
#include "helpers/ApplicationTitle.h"
#include "helpers/Dialogs.h"
#include "helpers/FolderPicker.h"
#include "helpers/Utf8Lists.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

#include <QPixmap>

namespace {
constexpr const char *addFilesTag = "Ostrivo2021/08/31.Form1.PushButton1_Click";
constexpr const char *addFolderTag = "Ostrivo2021/08/31.Form1.PushButton4_Click";
constexpr const char *clearListTag = "Ostrivo2021/08/31.Form1.PushButton6_Click";
constexpr const char *samplesTag = "Ostrivo2021/08/31.Form1.PushButton7_Click";

// The screen heights between which a row drag never scrolls the list: at y 304 and above the row
// before comes into view, at 365 and below the row after.
constexpr DragScrollBand dragScrollBand{304, 365};

// The folder part of a path as a folder picker gives it: no trailing separator except a root's.
QString folderOfFile(const QString &path)
{
    QString folder = QString::fromStdString(GetFolderPath(path.toStdString()));
    if (!folder.isEmpty() && !IsRootFolder(folder.toStdString()))
        folder.chop(1);
    return folder;
}

QCursor dragPointer()
{
    // The picture is optional: without it the list keeps the ordinary arrow.
    const QPixmap picture(BesideProgram(QStringLiteral("drag.ico")));
    return picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture);
}
} // namespace

void Form1::connectFileListHandlers()
{
    connect(PushButton1, &PushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(PushButton4, &PushButton::clicked, this, [this] { PushButton4_Click(); });
    connect(PushButton6, &PushButton::clicked, this, [this] { PushButton6_Click(); });
    connect(PushButton7, &PushButton::clicked, this, [this] { PushButton7_Click(); });

    connect(ListView1, &FileListView::keyDown, this,
            [this](int key, Qt::KeyboardModifiers shift) { RunWithoutTrap([&] { ListView1_KeyDown(key, shift); }); });
    connect(ListView1, &FileListView::listDoubleClicked, this,
            [this] { RunWithoutTrap([&] { ListView1_DblClick(); }); });
    connect(ListView1, &FileListView::itemClicked, this,
            [this](int row) { RunWithoutTrap([&] { ListView1_ItemClick(row); }); });
    connect(ListView1, &FileListView::mouseDown, this,
            [this](Qt::MouseButton button) { RunWithoutTrap([&] { ListView1_MouseDown(button); }); });
    connect(ListView1, &FileListView::mouseMoved, this, [this](Qt::MouseButtons buttons, const QPoint &pos) {
        RunWithoutTrap([&] { ListView1_MouseMove(buttons, pos); });
    });
    connect(ListView1, &FileListView::mouseUp, this,
            [this](Qt::MouseButton button) { RunWithoutTrap([&] { ListView1_MouseUp(button); }); });
    ListView1->dragOverHandler = [this](const QMimeData *mime, Qt::DropAction proposed, Qt::DropActions possible) {
        Qt::DropAction action = Qt::IgnoreAction;
        RunWithoutTrap([&] { action = ListView1_OLEDragOver(mime, proposed, possible); });
        return action;
    };
    ListView1->dropHandler = [this](const QMimeData *mime) { RunWithoutTrap([&] { ListView1_OLEDragDrop(mime); }); };
}

// ---- Adding files with the open-file dialog ----

void Form1::PushButton1_Click()
{
    ErrorTrap trap(addFilesTag, ReportApplicationError);
    QStringList picked;
    trap.run(112, [&] { picked = dialogs().openFiles(this, addFilesDialogTitle(), addFilesFilter()); });
    if (trap.test(114, [&] { return picked.isEmpty(); }))
        return;
    if (picked.size() == 1) {
        trap.run(122, [&] { FileList->append(picked.first()); });
        return;
    }
    // Several files: each row is folder, separator and name, cleaned of the doubled separator a
    // root folder would give.
    const QChar separator = QLatin1Char(separatorOf(nativePathStyle()));
    QStringList rows;
    for (const QString &file : std::as_const(picked)) {
        QString path;
        trap.run(136, [&] {
            path = folderOfFile(file) + separator + QString::fromStdString(GetFileName(file.toStdString()));
        });
        trap.run(138, [&] { path = QString::fromStdString(CleanBackslashes(path.toStdString())); });
        rows.append(path);
    }
    trap.run(140, [&] { FileList->append(rows); });
}

// ---- Adding every file of one extension in a folder and below ----

void Form1::PushButton4_Click()
{
    ErrorTrap trap(addFolderTag, ReportApplicationError);
    QString answer;
    trap.run(100, [&] {
        const QString extension = ReadSetting(QStringLiteral("Extension"), QStringLiteral("pcx"));
        answer = dialogs().input(this,
                                 QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt "
                                                "files, doc for all doc files, etc.)"),
                                 ApplicationTitle(), extension);
        if (!answer.isEmpty())
            WriteSetting(QStringLiteral("Extension"), answer);
    });
    if (trap.test(102, [&] { return answer.isEmpty(); }))
        return;

    QString chosen;
    trap.run(104, [&] {
        LastFolder = ReadSetting(QStringLiteral("LastFolder"), QString());
        chosen = BrowseForFolder(this, QStringLiteral("Please select folder:"), LastFolder);
    });
    if (trap.test(106, [&] { return chosen.isEmpty(); }))
        return;
    trap.run(333, [&] { LastFolder = chosen; });
    trap.run(334, [&] { WriteSetting(QStringLiteral("LastFolder"), LastFolder); });

    trap.run(112, [&] { setBusy(true); });
    std::vector<std::string> folders;
    trap.run(114, [&] { folders = {chosen.toStdString() + separatorOf(nativePathStyle())}; });
    EventLoopYield yield;
    trap.run(116, [&] { GetSubDirectories2016(folders, true, yield, ReportApplicationError); });
    // The answer is used as typed: "*" gives "*.*", ".txt" gives "*..txt".
    trap.run(118, [&] {
        AddFilesOfFolders(
            folders, "*." + answer.toStdString(), yield,
            [this](const std::vector<std::string> &rows) { FileList->append(rows); }, &trap);
    });
    trap.run(136, [&] { setBusy(false); });
}

// ---- Removing rows ----

namespace {
// DragSourceRow names a position: it follows its text when a row before it goes, and is
// forgotten when its own row goes.
int dragSourceAfterRemoving(int dragSourceRow, int removedRow)
{
    if (dragSourceRow == removedRow)
        return 0;
    return dragSourceRow > removedRow ? dragSourceRow - 1 : dragSourceRow;
}
} // namespace

void Form1::ListView1_KeyDown(int key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Delete || isBusy() || FileList->count() == 0)
        return;
    const int row = ListView1->selectedRow();
    if (row == 0)
        return;
    FileList->removeRow(row);
    DragSourceRow = dragSourceAfterRemoving(DragSourceRow, row);
}

void Form1::ListView1_DblClick()
{
    ListView1_KeyDown(Qt::Key_Delete, Qt::NoModifier);
}

void Form1::PushButton6_Click()
{
    ErrorTrap trap(clearListTag, ReportApplicationError);
    trap.run(100, [&] {
        if (isBusy())
            return;
        FileList->clear();
        DragSourceRow = 0;
    });
}

// ---- Moving a row by dragging it with the button held ----

void Form1::ListView1_ItemClick(int)
{
    ListView1->viewport()->setCursor(dragPointer());
    DragSourceRow = ListView1->selectedRow();
}

void Form1::ListView1_MouseDown(Qt::MouseButton)
{
    ListButtonDown = true;
}

void Form1::ListView1_MouseMove(Qt::MouseButtons, const QPoint &pos)
{
    showPointerUnlessBusy(MousePointer::Default);
    if (!ListButtonDown)
        return;
    const int target = ListView1->rowAt(pos);
    if (target == 0 || DragSourceRow == 0)
        return;
    if (!ExchangeRowTexts(FileList->rows(), DragSourceRow, target))
        return;
    ListView1->selectRow(target);
    // The pointer's place on the screen, not in the list, decides the scrolling.
    const int screenY = ListView1->screenCursorPosition().y();
    if (const int reveal = RowToRevealWhileDragging(screenY, dragScrollBand, target, FileList->count()))
        ListView1->ensureRowVisible(reveal);
}

void Form1::ListView1_MouseUp(Qt::MouseButton)
{
    ListButtonDown = false;
    ListView1->viewport()->setCursor(Qt::ArrowCursor);
}

// ---- Drag and drop of files and folders from outside ----

Qt::DropAction Form1::ListView1_OLEDragOver(const QMimeData *mime, Qt::DropAction proposed, Qt::DropActions possible)
{
    return DropActionFor(mime, proposed, possible);
}

void Form1::ListView1_OLEDragDrop(const QMimeData *mime)
{
    // The paths are read now; the files are added once the drop has returned to its source, so
    // the source is not kept waiting while a big folder is listed.
    const QStringList items = DroppedPaths(mime);
    QMetaObject::invokeMethod(
        this,
        [this, items] {
            RunWithoutTrap([&] {
                EventLoopYield yield;
                AddDroppedItems(
                    Utf8List(items), yield, [this](const std::vector<std::string> &rows) { FileList->append(rows); },
                    ReportApplicationError);
            });
        },
        Qt::QueuedConnection);
}

// ---- Sample files ----

void Form1::PushButton7_Click()
{
    ErrorTrap trap(samplesTag, ReportApplicationError);
    trap.run(100, [&] { LoadSampleFiles(*FileList, this); });
}
