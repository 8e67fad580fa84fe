#include "platform/FileAttributes.h"

#include "platform/FileSystemErrors.h"

#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

bool IsRootFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const QString p = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    return (p.size() == 3 && p[1] == QLatin1Char(':') && p[2] == QLatin1Char('\\'))
        || (p.size() == 2 && p[1] == QLatin1Char(':'));
#else
    for (QChar c : path)
        if (c != QLatin1Char('/'))
            return false;
    return true;
#endif
}

#ifdef Q_OS_WIN
int FileAttributesOf(const QString &path)
{
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<LPCWSTR>(path.utf16()));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        throwFileSystemFailure(error == ERROR_ACCESS_DENIED ? EACCES : ENOENT, path);
    }
    return int(attributes);
}
#else
namespace {
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool nameIsHidden(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.startsWith(QLatin1Char('.')) && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

int FileAttributesOf(const QString &path)
{
    const QString cut = withoutTrailingSeparators(path); // a root keeps one "/"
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
#endif
