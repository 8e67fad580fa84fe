#pragma once

class FileList;

// Moving a row by dragging with the button held: the dragged text trades places with the row
// under the pointer, one row at a time.

// Exchanges the texts of dragSourceRow and target (both 1-based) and makes target the new drag
// source. Nothing happens, and false is returned, when either row is missing or the two texts are
// equal (two rows with the same path never trade places).
bool ExchangeRowTexts(FileList &list, int &dragSourceRow, int target);

// The pointer heights on the screen between which a drag never scrolls the list; the window
// knows where they lie.
struct DragScrollBand {
    int scrollUpMaxY;   // y at or above: reveal the row before
    int scrollDownMinY; // y at or below: reveal the row after
};

// The row (1-based) to bring into view after an exchange at row p, for a pointer at screen y;
// 0 when nothing scrolls.
int RowToRevealWhileDragging(int screenY, const DragScrollBand &band, int p, int rowCount);
