/*
 * Paints a 2-pixel dark frame inside a focused widget's rectangle, inset on every side, as four
 * filled strips; an unfocused widget gets nothing.
 */
#include "app/qt/FocusFrame.h"

#include <QPainter>
#include <QWidget>

void DrawFocusFrame(QWidget *widget, int inset)
{
    if (!widget->hasFocus())
        return;
    constexpr int thickness = 2;
    const QRect r = widget->rect().adjusted(inset, inset, -inset, -inset);
    const QColor dark(0x20, 0x20, 0x20);
    QPainter painter(widget);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), thickness), dark);
    // QRect::bottom() is top plus height minus 1, so this strip starts one row above the bottom
    // edge and ends on it.
    painter.fillRect(QRect(r.left(), r.bottom() - thickness + 1, r.width(), thickness), dark);
    painter.fillRect(QRect(r.left(), r.top(), thickness, r.height()), dark);
    painter.fillRect(QRect(r.right() - thickness + 1, r.top(), thickness, r.height()), dark);
}
