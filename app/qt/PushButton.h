#pragma once

#include <QPushButton>

// A push button that reports pointer moves over it (the window shows the hand pointer there). From
// the keyboard, Enter and Space press it when it has the focus, which a dark frame shows.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

signals:
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
