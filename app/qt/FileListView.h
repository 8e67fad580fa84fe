#pragma once

#include <QTreeView>

#include <functional>

class QMimeData;

// The list control: a one-column report view over FileListModel, with horizontal scrolling when
// the column is wider than the list; long paths are cut in the middle (see shownText). It only
// reports what the user does; Form1's ListView1_* handlers decide what happens. It accepts drops
// of files and never starts a drag of its rows.
class FileListView : public QTreeView
{
    Q_OBJECT
public:
    explicit FileListView(QWidget *parent = nullptr);

    // The 1-based row under a point of the viewport; 0 when there is none.
    int rowAt(const QPoint &viewportPos) const;
    // The 1-based selected row; 0 when none is selected.
    int selectedRow() const;
    void selectRow(int row);
    void ensureRowVisible(int row);
    // The text row (1-based) shows in its column now: a path too long for the column is cut in
    // the middle so that its file name stays in view (ElideMiddle); the whole path is the row's
    // tooltip.
    QString shownText(int row) const;

    // Where the pointer is on the screen, read from the system. Tests replace it.
    std::function<QPoint()> screenCursorPosition;

    // Decides whether and how a drag may drop here: given the action the source proposes and the
    // actions it allows, returns the action to report, or Qt::IgnoreAction to refuse the drop.
    std::function<Qt::DropAction(const QMimeData *data, Qt::DropAction proposed, Qt::DropActions possible)>
        dragOverHandler;
    std::function<void(const QMimeData *data)> dropHandler;

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void listDoubleClicked();
    void itemClicked(int row);
    void mouseDown(Qt::MouseButton button);
    void mouseMoved(Qt::MouseButtons buttons, const QPoint &viewportPos);
    void mouseUp(Qt::MouseButton button);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptDrag(QDropEvent *event);
};
