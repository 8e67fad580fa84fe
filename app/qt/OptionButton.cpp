/*
 * Draws the radio button as usual, then paints the focus frame over it.
 */
#include "app/qt/OptionButton.h"

#include "app/qt/FocusFrame.h"

OptionButton::OptionButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{}

void OptionButton::paintEvent(QPaintEvent *event)
{
    QRadioButton::paintEvent(event);
    DrawFocusFrame(this, 0);
}
