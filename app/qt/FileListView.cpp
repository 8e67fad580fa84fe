/*
 * Configures a single-selection, row-wise, read-only tree view whose rows are painted by a
 * delegate that cuts each path in the middle to fit the column. Row numbers in its public methods
 * are 1-based and map to model row minus one; 0 or an out-of-range row means none. Input events go
 * out as signals, drags are accepted or refused through dragOverHandler, and accepted drops go to
 * dropHandler.
 */
#include "app/qt/FileListView.h"

#include "core/MiddleElision.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {
// Draws each row's path cut in the middle to the column's width, so the file name stays visible.
class MiddleElidingDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public: FileListView::shownText asks for the text painted.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills option->text from the model first; the elision below then replaces
        // that text.
        QStyledItemDelegate::initStyleOption(option, index);
        const QStyle *style = option->widget ? option->widget->style() : QApplication::style();
        // The room the style leaves for the text inside the cell (its margin on either side).
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        const QFontMetrics &metrics = option->fontMetrics;
        const std::string elided = ElideMiddle(
            option->text.toStdString(), option->rect.width() - 2 * margin, [&metrics](std::string_view text) {
                // Widths are measured with the cell's own font, so the cut matches what is
                // painted.
                return metrics.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
            });
        option->text = QString::fromStdString(elided);
        // ElideNone keeps the style from cutting the already-shortened text a second time at its
        // end.
        option->textElideMode = Qt::ElideNone;
    }
};
} // namespace

FileListView::FileListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view is the delegate's parent and so owns it; shownText relies on the item delegate
    // being this type.
    setItemDelegate(new MiddleElidingDelegate(this));
    // The column keeps the width it is given; a longer path shows cut in the middle (the whole path
    // is its tooltip) and shows more as the user drags the header divider to the right.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    setDragEnabled(false);
    setAcceptDrops(true);
    // Drops arrive at the viewport, so the viewport has to accept them as well as the view.
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    screenCursorPosition = [] { return QCursor::pos(); };
}

int FileListView::rowAt(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    // Example: model row 0 gives 1; a point below the last row gives an invalid index and so 0.
    return index.isValid() ? index.row() + 1 : 0;
}

int FileListView::selectedRow() const
{
    if (!selectionModel())
        return 0;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection at most one row is selected, and the first entry is taken.
    return rows.isEmpty() ? 0 : rows.first().row() + 1;
}

void FileListView::selectRow(int row)
{
    // Row 0, negative rows and rows past the end are ignored.
    if (!model() || row < 1 || row > model()->rowCount())
        return;
    setCurrentIndex(model()->index(row - 1, 0));
}

void FileListView::ensureRowVisible(int row)
{
    if (model() && row >= 1 && row <= model()->rowCount())
        scrollTo(model()->index(row - 1, 0), QAbstractItemView::EnsureVisible);
}

QString FileListView::shownText(int row) const
{
    if (!model() || row < 1 || row > model()->rowCount())
        return {};
    const QModelIndex index = model()->index(row - 1, 0);
    QStyleOptionViewItem option;
    // Builds the same style option the view paints with, sized to the row's current visual rect,
    // so the result follows the column's present width.
    initViewItemOption(&option);
    option.rect = visualRect(index);
    // The cast holds because the constructor installed a MiddleElidingDelegate; its override is
    // public for this call.
    static_cast<const MiddleElidingDelegate *>(itemDelegate())->initStyleOption(&option, index);
    return option.text;
}

void FileListView::keyPressEvent(QKeyEvent *event)
{
    // Emitted before the default handling, so listeners see the key before the view moves the
    // selection.
    emit keyDown(event->key(), event->modifiers());
    QTreeView::keyPressEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    // Emitted after the base handling.
    emit listDoubleClicked();
}

void FileListView::mousePressEvent(QMouseEvent *event)
{
    // mouseDown goes out before the base press changes the selection; itemClicked follows only
    // when the press lands on a row.
    emit mouseDown(event->button());
    QTreeView::mousePressEvent(event);
    const int row = rowAt(event->position().toPoint());
    if (row > 0)
        emit itemClicked(row);
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    // With a button held the handlers move the row themselves; the view's own drag-selection
    // would fight them.
    if (event->buttons() == Qt::NoButton)
        QTreeView::mouseMoveEvent(event);
    emit mouseMoved(event->buttons(), event->position().toPoint());
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    emit mouseUp(event->button());
}

bool FileListView::acceptDrag(QDropEvent *event)
{
    // Without a handler every drag is refused.
    const Qt::DropAction action = dragOverHandler
        ? dragOverHandler(event->mimeData(), event->proposedAction(), event->possibleActions())
        : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    // The returned action replaces the proposed one; for example, a handler may answer Copy to a
    // proposed Move.
    event->setDropAction(action);
    event->accept();
    return true;
}

void FileListView::dragEnterEvent(QDragEnterEvent *event)
{
    acceptDrag(event);
}

void FileListView::dragMoveEvent(QDragMoveEvent *event)
{
    acceptDrag(event);
}

void FileListView::dropEvent(QDropEvent *event)
{
    // The handler is asked again at drop time, so a drop it now refuses is ignored and dropHandler
    // is not called.
    if (!acceptDrag(event))
        return;
    if (dropHandler)
        dropHandler(event->mimeData());
}
