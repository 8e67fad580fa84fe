#pragma once

#include <QTemporaryDir>

// Points the per-user settings store at a fresh temporary folder for its lifetime.
class TempSettings
{
public:
    TempSettings();
    ~TempSettings();

    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
