#include "app/qt/PushButton.h"

#include <QMouseEvent>

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setMouseTracking(true);
}

void PushButton::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved();
    QPushButton::mouseMoveEvent(event);
    // The move is the button's own: it must not travel on to the window, whose handler would put
    // the default pointer back.
    event->accept();
}
