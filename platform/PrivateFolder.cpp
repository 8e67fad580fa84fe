#include "platform/PrivateFolder.h"

#include "helpers/Failure.h"
#include "platform/FileSystemErrors.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString PrivateFolderName()
{
    return QStringLiteral("valdremo-") + QString::number(geteuid());
}

PrivateFolder::PrivateFolder(const QString &parent, const QString &name)
{
    if (parent.isEmpty())
        throw Failure(QStringLiteral("No temporary folder"), Failure::PathNotFound);
    path_ = QDir(parent).filePath(name);
    const QByteArray encoded = QFile::encodeName(path_);

    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        throw Failure(QStringLiteral("Cannot create %1: %2").arg(path_, SystemErrorText(error)),
                      error == ENOENT ? Failure::PathNotFound : Failure::PermissionDenied);
    }

    // Whether just made or found, judge what is there now, through a handle that never follows a
    // link and never blocks: a FIFO or device in its place is refused without being opened for I/O.
    fd_ = ::open(encoded.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        throw Failure(QStringLiteral("Cannot read %1: %2").arg(path_, SystemErrorText(error)), Failure::PathNotFound);
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw Failure(QStringLiteral("Cannot read %1: %2").arg(path_, SystemErrorText(error)), Failure::PathNotFound);
    }
    const auto refuse = [&](const QString &why, int code) {
        ::close(fd_);
        fd_ = -1;
        throw Failure(why.arg(path_), code);
    };
    if (S_ISLNK(info.st_mode))
        refuse(QStringLiteral("%1 is a symbolic link; refusing to use it"), Failure::PermissionDenied);
    if (!S_ISDIR(info.st_mode))
        refuse(QStringLiteral("%1 is not a folder"), Failure::PathNotFound);
    if (info.st_uid != geteuid())
        refuse(QStringLiteral("%1 belongs to another user; refusing to use it"), Failure::PermissionDenied);

    // A real folder of ours: now open it for working inside it (the same folder, as O_PATH pins it).
    const int folderFd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd_);
    fd_ = folderFd;
    if (fd_ < 0) {
        const int error = errno;
        throw Failure(QStringLiteral("Cannot read %1: %2").arg(path_, SystemErrorText(error)), Failure::PermissionDenied);
    }
    if ((info.st_mode & 07777) != 0700 && ::fchmod(fd_, 0700) != 0) {
        const int error = errno;
        refuse(QStringLiteral("Cannot restrict access to %1: ") + SystemErrorText(error), Failure::PermissionDenied);
    }
}

PrivateFolder::~PrivateFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}
