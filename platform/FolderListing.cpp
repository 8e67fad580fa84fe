#include "platform/FolderListing.h"

#include "platform/FileSystemErrors.h"

#include <QFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include "platform/FileOpenTest.h"

#include <QDirIterator>
#include <QFileInfo>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
bool FolderIdentityOf(const QString &path, quint64 &device, quint64 &inode)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    // No inode numbers through Qt here; the canonical path stands in for the identity.
    device = 0;
    inode = qHash(info.canonicalFilePath().toCaseFolded());
    return true;
}

QList<FolderEntry> ListFolder(const QString &folder, ListedEntries which)
{
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        throwFileSystemFailure(ENOENT, folder);
    if (!info.isReadable())
        throwFileSystemFailure(EACCES, folder);
    QList<FolderEntry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        FolderEntry entry{it.fileName(), it.fileInfo().isDir()};
        if (!entry.isFolder && which == ListedEntries::FoldersOnly)
            continue;
        if (entry.isFolder)
            FolderIdentityOf(it.filePath(), entry.device, entry.inode);
        entries.append(entry);
    }
    return entries;
}

QStringList ListOpenableFiles(const QString &folder, const std::function<bool(const QString &name)> &nameFilter)
{
    QStringList names;
    for (const FolderEntry &entry : ListFolder(folder))
        if (!entry.isFolder && nameFilter(entry.name) && CanOpenFile(folder + QLatin1Char('/') + entry.name))
            names.append(entry.name);
    return names;
}
#else
bool FolderIdentityOf(const QString &path, quint64 &device, quint64 &inode)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

QList<FolderEntry> ListFolder(const QString &folder, ListedEntries which)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = native.isEmpty() ? nullptr : opendir(native.constData());
    if (!dir)
        throwFileSystemFailure(native.isEmpty() ? ENOENT : errno, folder);

    QList<FolderEntry> entries;
    const int dirFd = dirfd(dir);
    errno = 0;
    while (const dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        FolderEntry entry;
        // Regular files are the bulk of a big folder: only folders, links and unknown types need a stat.
        if (d->d_type != DT_REG) {
            struct stat st {};
            if (fstatat(dirFd, name, &st, 0) == 0 && S_ISDIR(st.st_mode)) {
                entry.isFolder = true;
                entry.device = quint64(st.st_dev);
                entry.inode = quint64(st.st_ino);
            }
        }
        if (entry.isFolder || which == ListedEntries::All) {
            entry.name = QFile::decodeName(name);
            entries.append(std::move(entry));
        }
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0)
        throwFileSystemFailure(readError, folder);
    return entries;
}

QStringList ListOpenableFiles(const QString &folder, const std::function<bool(const QString &name)> &nameFilter)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = native.isEmpty() ? nullptr : opendir(native.constData());
    if (!dir)
        throwFileSystemFailure(native.isEmpty() ? ENOENT : errno, folder);

    QStringList names;
    const int dirFd = dirfd(dir);
    errno = 0;
    while (const dirent *d = readdir(dir)) {
        const char *name = d->d_name;
        if (d->d_type == DT_DIR || (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))) {
            errno = 0;
            continue;
        }
        QString decoded = QFile::decodeName(name);
        if (nameFilter(decoded)) {
            // O_NONBLOCK: opening a FIFO must not wait for a writer; only regular files count.
            const int fd = openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd >= 0) {
                struct stat st {};
                if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
                    names.append(std::move(decoded));
                close(fd);
            }
        }
        errno = 0;
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0)
        throwFileSystemFailure(readError, folder);
    return names;
}
#endif
