/*
 * Adapts program files to a system where no extension marks a program, making them runnable by
 * their owner only.
 */
#include "platform/ExecutableFile.h"

#include "platform/Failure.h"

#include <QFile>

QString ExecutableFileName(const QString &baseName)
{
    return baseName; // no extension marks a program here
}

void MakeOwnerExecutable(const QString &path)
{
    // Sets exactly owner read, write and run, clearing every group and other permission bit.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw Failure(QStringLiteral("Cannot make %1 executable").arg(path), Failure::PermissionDenied);
}
