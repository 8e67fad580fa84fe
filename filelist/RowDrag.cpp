/*
 * Helpers for reordering rows by dragging within the list, in the list's 1-based row numbers.
 */
#include "filelist/RowDrag.h"

#include "filelist/FileListModel.h"

bool ExchangeRowTexts(FileListModel &list, int &dragSourceRow, int target)
{
    // Either row out of range, or equal texts below, means nothing is swapped and false is
    // returned.
    if (dragSourceRow < 1 || dragSourceRow > list.count() || target < 1 || target > list.count())
        return false;
    const QString dragged = list.text(dragSourceRow);
    if (list.text(target) == dragged)
        return false;
    list.setText(dragSourceRow, list.text(target));
    list.setText(target, dragged);
    // The drag source follows the dragged text, so further moves keep carrying it.
    dragSourceRow = target;
    return true;
}

// Returns 0 for no row to reveal, also when p is already the first or last row.
int RowToRevealWhileDragging(int screenY, const DragScrollBand &band, int p, int rowCount)
{
    if (screenY <= band.scrollUpMaxY)
        return p - 1 > 0 ? p - 1 : 0;
    if (screenY >= band.scrollDownMinY)
        return p + 1 <= rowCount ? p + 1 : 0;
    return 0;
}
