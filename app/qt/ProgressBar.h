#pragma once

#include <QProgressBar>

// A progress bar that shows a text of its own on the bar and holds whole numbers 0 to 100.
class ProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr);

    QString text() const override;
    void setText(const QString &text);

    // Values above the maximum stay at the maximum, values below 0 at 0.
    void setValue(int value);

private:
    QString text_;
};
