#include "app/qt/ProgressBar.h"

#include <algorithm>

ProgressBar::ProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setRange(0, 100);
    QProgressBar::setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
    setText(QStringLiteral("Progress Bar"));
}

QString ProgressBar::text() const
{
    return text_;
}

void ProgressBar::setText(const QString &text)
{
    text_ = text;
    // "%" in the bar's format starts a placeholder; the text is shown as it stands.
    QString shown = text;
    shown.replace(QLatin1Char('%'), QStringLiteral("%%"));
    setFormat(shown);
}

void ProgressBar::setValue(int value)
{
    QProgressBar::setValue(std::clamp(value, minimum(), maximum()));
}
