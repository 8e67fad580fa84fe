#include "core/FileProbes.h"

#include "core/PathHelpers.h"
#include "platform/posix/FileSystemErrors.h"
#include "platform/posix/OpenTest.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileExists(std::string_view path)
{
    if (path.empty())
        return false;
    // Follows symbolic links: a dangling link has no time to read, so it counts as absent.
    struct stat info {};
    return ::stat(std::string(path).c_str(), &info) == 0;
}

bool IsFolder(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat info {};
    return ::stat(std::string(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ComparablePath(std::string_view path)
{
    const QString text = QString::fromUtf8(path.data(), qsizetype(path.size()));
    return QDir::cleanPath(QFileInfo(text).absoluteFilePath()).toStdString();
}

bool NameMayBeHidden(std::string_view name)
{
    return name.starts_with('.');
}

namespace {
bool nameIsHidden(std::string_view path)
{
    const std::string name = GetFileName(path);
    return NameMayBeHidden(name) && name != "." && name != "..";
}
} // namespace

int FileAttributesOf(std::string_view path)
{
    const std::string cut = WithoutTrailingSeparator(path); // a root keeps one "/"
    if (cut.empty())
        throwFileSystemFailure(ENOENT, path);
    struct stat own {};
    if (lstat(cut.c_str(), &own) != 0)
        throwFileSystemFailure(errno, path);

    int attributes = 0;
    struct stat target = own;
    if (S_ISLNK(own.st_mode)) {
        attributes |= FileAttribute::ReparsePoint;
        if (stat(cut.c_str(), &target) != 0)
            target.st_mode = S_IFREG; // a dangling link reads like a link to a file
    }
    if (S_ISDIR(target.st_mode))
        attributes |= FileAttribute::Directory;
    else if (S_ISREG(target.st_mode))
        attributes |= FileAttribute::Archive;
    if (nameIsHidden(cut))
        attributes |= FileAttribute::Hidden;
    if (access(cut.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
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
