/*
 * Row moves during a drag: ExchangeRowTexts swaps two texts and moves the source to the target,
 * and RowToRevealWhileDragging uses that row to pick what scrolls into view.
 */
#include "core/RowDrag.h"

#include "core/FileList.h"

bool ExchangeRowTexts(FileList &list, int &dragSourceRow, int target)
{
    if (dragSourceRow < 1 || dragSourceRow > list.count() || target < 1 || target > list.count())
        return false;
    std::string dragged = list.text(dragSourceRow);
    if (list.text(target) == dragged)
        return false;
    list.setText(dragSourceRow, list.text(target));
    list.setText(target, std::move(dragged));
    dragSourceRow = target;
    return true;
}

int RowToRevealWhileDragging(int screenY, const DragScrollBand &band, int p, int rowCount)
{
    if (screenY <= band.scrollUpMaxY)
        return p - 1 > 0 ? p - 1 : 0;
    if (screenY >= band.scrollDownMinY)
        return p + 1 <= rowCount ? p + 1 : 0;
    return 0;
}
