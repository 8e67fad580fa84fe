#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

// Points "TEMP" at a fresh folder for its lifetime, so payloads never land in the real one.
class TempEnvironment
{
public:
    TempEnvironment() : hadTemp_(qEnvironmentVariableIsSet("TEMP")), oldTemp_(qgetenv("TEMP"))
    {
        qputenv("TEMP", dir_.path().toLocal8Bit());
    }
    ~TempEnvironment()
    {
        if (hadTemp_)
            qputenv("TEMP", oldTemp_);
        else
            qunsetenv("TEMP");
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool hadTemp_;
    QByteArray oldTemp_;
};
