#include "platform/ExecutableFile.h"

#include "platform/Failure.h"

#include <QFile>

QString ExecutableFileName(const QString &baseName)
{
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

void MakeOwnerExecutable(const QString &path)
{
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw Failure(QStringLiteral("Cannot make %1 executable").arg(path), Failure::PermissionDenied);
}
