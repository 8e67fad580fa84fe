#pragma once

#include <QString>

// The text a progress bar shows when no file is being worked on.
inline const QString IdleProgressText = QStringLiteral("Progress Bar");

// What the conversion needs of a progress bar: a whole-numbered value from 0 to 100 and a text.
class ProgressDisplay
{
public:
    virtual ~ProgressDisplay() = default;

    virtual int value() const = 0;
    virtual void setValue(int value) = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};
