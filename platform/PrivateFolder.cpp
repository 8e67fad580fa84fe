#include "platform/PrivateFolder.h"

#include "platform/Failure.h"
#include "platform/FileSystemErrors.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

QString PrivateFolderName()
{
    return QStringLiteral("valdremo-") + QString::number(geteuid());
}

QString EnsurePrivateFolder(const QString &parent, const QString &name)
{
    if (parent.isEmpty())
        throw Failure(QStringLiteral("No temporary folder"), Failure::PathNotFound);
    const QString folder = QDir(parent).filePath(name);
    const QByteArray encoded = QFile::encodeName(folder);

    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        throw Failure(QStringLiteral("Cannot create %1: %2").arg(folder, SystemErrorText(error)),
                      error == ENOENT ? Failure::PathNotFound : Failure::PermissionDenied);
    }

    // Whether just made or found, judge what is there now without following links.
    struct stat info {};
    if (::lstat(encoded.constData(), &info) != 0) {
        const int error = errno;
        throw Failure(QStringLiteral("Cannot read %1: %2").arg(folder, SystemErrorText(error)),
                      Failure::PathNotFound);
    }
    if (S_ISLNK(info.st_mode))
        throw Failure(QStringLiteral("%1 is a symbolic link; refusing to use it").arg(folder),
                      Failure::PermissionDenied);
    if (!S_ISDIR(info.st_mode))
        throw Failure(QStringLiteral("%1 is not a folder").arg(folder), Failure::PathNotFound);
    if (info.st_uid != geteuid())
        throw Failure(QStringLiteral("%1 belongs to another user; refusing to use it").arg(folder),
                      Failure::PermissionDenied);
    if ((info.st_mode & 0777) != 0700 && ::chmod(encoded.constData(), 0700) != 0) {
        const int error = errno;
        throw Failure(QStringLiteral("Cannot restrict access to %1: %2").arg(folder, SystemErrorText(error)),
                      Failure::PermissionDenied);
    }
    return folder;
}
