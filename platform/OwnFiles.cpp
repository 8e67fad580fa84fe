/*
 * Reports whether a path is a regular file owned by the effective user, and replaces a file's
 * content by writing a temporary file beside it and renaming that over the target. Every write
 * failure throws Failure with the permission-denied code.
 */
#include "platform/OwnFiles.h"

#include "platform/Failure.h"
#include "platform/FileSystemErrors.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

bool IsOwnRegularFile(const QString &path)
{
    struct stat info {};
    // lstat judges a link itself, not its target; any failure, a missing path included, gives
    // false.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

void ReplaceFileAtomically(const QByteArray &block, const QString &path)
{
    // The temporary file sits in the target's folder, so the rename stays on one file system.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(block) != block.size() || !file.flush())
        throw Failure(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Failure::PermissionDenied);
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        // errno is saved before building the message, as those calls may change it.
        const int error = errno;
        throw Failure(QStringLiteral("Cannot write %1: %2").arg(path, SystemErrorText(error)),
                      Failure::PermissionDenied);
    }
    // Only after a successful rename: on every earlier failure, auto-removal deletes the temporary
    // file.
    file.setAutoRemove(false);
}
