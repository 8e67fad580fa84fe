#include "platform/FileProbes.h"

#include "core/PathHelpers.h"
#include "platform/FileSystemErrors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Follows symbolic links: a dangling link has no time to read, so it counts as absent.
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

bool IsFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

namespace {
bool nameIsHidden(const QString &path)
{
    const QString name = QString::fromStdString(GetFileName(path.toStdString()));
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

int FileAttributesOf(const QString &path)
{
    const QString cut = QString::fromStdString(WithoutTrailingSeparator(path.toStdString())); // a root keeps one "/"
    const QByteArray native = QFile::encodeName(cut);
    if (native.isEmpty())
        throwFileSystemFailure(ENOENT, path);
    struct stat own {};
    if (lstat(native.constData(), &own) != 0)
        throwFileSystemFailure(errno, path);

    int attributes = 0;
    struct stat target = own;
    if (S_ISLNK(own.st_mode)) {
        attributes |= FileAttribute::ReparsePoint;
        if (stat(native.constData(), &target) != 0)
            target.st_mode = S_IFREG; // a dangling link reads like a link to a file
    }
    if (S_ISDIR(target.st_mode))
        attributes |= FileAttribute::Directory;
    else if (S_ISREG(target.st_mode))
        attributes |= FileAttribute::Archive;
    if (nameIsHidden(cut))
        attributes |= FileAttribute::Hidden;
    if (access(native.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        attributes |= FileAttribute::ReadOnly;
    return attributes;
}

namespace {
bool isRegular(int fd)
{
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

bool sameFile(int a, int b)
{
    struct stat sa {
    }, sb{};
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
} // namespace

bool CanOpenFileAt(int folderFd, const char *name, bool listedAsRegular)
{
    if (listedAsRegular) {
        // The listing has just said "regular file"; O_NOFOLLOW keeps a link swapped in since from
        // being followed, O_NONBLOCK keeps a FIFO from blocking, and the type is checked again on
        // the open file. (Swapping in a device node takes the right to make one.)
        const int fd = openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool regular = isRegular(fd);
        close(fd);
        return regular;
    }
    // A path handle opens nothing: no device is acted on, no FIFO waits for a writer.
    const int handle = openat(folderFd, name, O_PATH | O_CLOEXEC);
    if (handle < 0)
        return false;
    bool openable = false;
    if (isRegular(handle)) {
        // Open for reading the very file just judged, not the name again (it may have been
        // swapped meanwhile). Without /proc, open the name and check that it is still that file.
        char reopen[40];
        std::snprintf(reopen, sizeof reopen, "/proc/self/fd/%d", handle);
        int fd = open(reopen, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT)
            fd = openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        openable = fd >= 0 && isRegular(fd) && sameFile(fd, handle);
        if (fd >= 0)
            close(fd);
    }
    close(handle);
    return openable;
}
