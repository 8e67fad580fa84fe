#include "platform/ProcessLaunch.h"

#include <QFile>
#include <QProcess>

#include <cerrno>

#include <unistd.h>

void PrepareHiddenConsoleProcess(QProcess &process)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setWorkingDirectory(QString()); // inherit the program's current folder
}

int StartErrorNumber(const QString &program)
{
    // QProcess reports only that the start failed; ask the system why the program cannot run.
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0)
        return errno;
    return ENOEXEC;
}
