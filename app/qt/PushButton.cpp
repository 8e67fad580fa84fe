#include "app/qt/PushButton.h"

#include "app/qt/FocusFrame.h"

#include <QKeyEvent>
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

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog QPushButton leaves Enter to its window; here it presses the focused button.
    // Space is QPushButton's own already.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    DrawFocusFrame(this, 3);
}
