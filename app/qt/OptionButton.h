#pragma once

#include <QRadioButton>

// An option button whose keyboard focus shows as a dark frame around it.
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
