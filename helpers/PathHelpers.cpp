#include "helpers/PathHelpers.h"

#include "helpers/Failure.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

PathStyle nativePathStyle()
{
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar separatorOf(PathStyle style)
{
    return style == PathStyle::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

QString GetFileName(const QString &path, PathStyle style)
{
    return path.mid(path.lastIndexOf(separatorOf(style)) + 1);
}

QString GetFolderPath(const QString &path, PathStyle style)
{
    const qsizetype last = path.lastIndexOf(separatorOf(style));
    return last < 0 ? QString() : path.left(last + 1);
}

QString RemoveExtension(const QString &name)
{
    const qsizetype lastDot = name.lastIndexOf(QLatin1Char('.'));
    return lastDot >= 1 ? name.left(lastDot) : name;
}

namespace {
// One left-to-right pass that turns each pair of separators into one without looking again at
// what it produced: three in a row become two, four become two.
QString collapsePairs(QStringView text, QChar separator)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}
} // namespace

QString CleanBackslashes(const QString &path, PathStyle style)
{
    const QChar separator = separatorOf(style);
    qsizetype leading = 0;
    while (leading < path.size() && path[leading] == separator)
        ++leading;
    const QString rest = collapsePairs(QStringView(path).mid(leading), separator);
    if (leading == 0)
        return rest;
    // A rooted path keeps its single separator. A longer leading run is a network path on Windows
    // and keeps exactly its pair there; on POSIX it means the root, so it becomes one.
    const qsizetype keep = (leading >= 2 && style == PathStyle::Windows) ? 2 : 1;
    return QString(keep, separator) + rest;
}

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

void WriteFileIfMissing(const QByteArray &block, const QString &path)
{
    if (FileExists(path))
        return;
    QFile file(path);
    // NewOnly creates the file exclusively: it never writes through a dangling link or over a
    // file that appeared in the meantime.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Failure(QStringLiteral("Could not create %1: %2").arg(path, file.errorString()));
    const bool complete = file.write(block) == block.size() && file.flush();
    const QString reason = file.errorString();
    file.close();
    if (!complete || file.error() != QFileDevice::NoError) {
        // Never leave a partial file behind.
        QFile::remove(path);
        throw Failure(QStringLiteral("Could not write %1: %2").arg(path, reason));
    }
}

void RemoveFile(const QString &path)
{
    try {
        if (QFile::remove(path))
            return;
        DeleteFileForced(path);
    } catch (...) {
        // Removing is best effort; whatever stays behind is harmless.
    }
}

void DeleteFileForced(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw Failure(QStringLiteral("File not found: %1").arg(path), 53);
    if (info.isDir() && !info.isSymLink())
        throw Failure(QStringLiteral("Not a file: %1").arg(path), Failure::PathNotFound);
    QFile file(path);
    if (file.remove())
        return;
    // A read-only file: make it writable and try once more. When that does not help either (here
    // the folder decides), the file is left as it was found.
    const QFileDevice::Permissions before = file.permissions();
    const bool changed = !info.isSymLink() && file.setPermissions(before | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (file.remove())
        return;
    const QString reason = file.errorString();
    if (changed)
        file.setPermissions(before);
    throw Failure(QStringLiteral("Could not delete %1: %2").arg(path, reason), Failure::PermissionDenied);
}
