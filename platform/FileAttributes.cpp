/*
 * Builds Windows-style attribute bits for a path from lstat, stat and access. It reads the link
 * itself first, then adds the type of whatever it points to, the dot-name rule and write access.
 * For example, a link to a folder named ".config" gives 1024|16|2 = 1042.
 */
#include "platform/FileAttributes.h"

#include "platform/FileSystemErrors.h"
#include "platform/PathHelpers.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {
bool nameIsHidden(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

int FileAttributesOf(const QString &path)
{
    const QString cut = WithoutTrailingSeparator(path); // a root keeps one "/"
    const QByteArray native = QFile::encodeName(cut);
    if (native.isEmpty())
        throwFileSystemFailure(ENOENT, path);
    struct stat own {};
    // lstat does not follow a link, so a link is seen as a link; its failures become Failure codes
    // 70 or 76 through throwFileSystemFailure.
    if (lstat(native.constData(), &own) != 0)
        throwFileSystemFailure(errno, path);

    int attributes = 0;
    // Starts as the entry itself, so a non-link is classified from its own mode.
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
    // ReadOnly is set only for denial reasons; other errors, such as ENOENT through a dangling
    // link, leave it clear.
    if (access(native.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        attributes |= FileAttribute::ReadOnly;
    return attributes;
}
