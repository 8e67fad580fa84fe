#include "platform/FolderListing.h"

#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "core/WildcardMatch.h"
#include "platform/FileProbes.h"
#include "platform/FileSystemErrors.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {
bool isSelfOrParent(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The name as text, when it is text in the file-name encoding: it must encode back to exactly its
// bytes, or the text (with U+FFFD for the bad bytes) would name no file, or another one.
bool decodeName(const char *name, QString &decoded)
{
    const QByteArray bytes = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    decoded = QFile::decodeName(bytes);
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return QFile::encodeName(decoded) == bytes;
    return true; // plain ASCII always comes back unchanged
}

// Types that are never files to list or folders to enter: nothing needs to look closer.
bool isSpecial(unsigned char type)
{
    return type == DT_FIFO || type == DT_CHR || type == DT_BLK || type == DT_SOCK;
}

// Calls visit(folderFd, entry) for every entry of folder except "." and "..", in the file system's
// order. Throws like ListFolder when the folder cannot be opened or read to the end.
template <typename Visit> void forEachEntry(const QString &folder, Visit visit)
{
    const QByteArray native = QFile::encodeName(folder);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(native.isEmpty() ? nullptr : opendir(native.constData()), closedir);
    if (!dir)
        throwFileSystemFailure(native.isEmpty() ? ENOENT : errno, folder);
    const int folderFd = dirfd(dir.get());
    errno = 0;
    while (const dirent *entry = readdir(dir.get())) {
        if (!isSelfOrParent(entry->d_name))
            visit(folderFd, *entry);
        errno = 0; // what visit left there is no reading error
    }
    if (errno != 0)
        throwFileSystemFailure(errno, folder);
}
} // namespace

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
    QList<FolderEntry> entries;
    forEachEntry(folder, [&](int folderFd, const dirent &d) {
        FolderEntry entry;
        // Regular files are the bulk of a big folder: only folders, links and unknown types need a stat.
        if (d.d_type != DT_REG && !isSpecial(d.d_type)) {
            struct stat st {};
            if (fstatat(folderFd, d.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) {
                entry.isFolder = true;
                entry.device = quint64(st.st_dev);
                entry.inode = quint64(st.st_ino);
            }
        }
        if ((entry.isFolder || which == ListedEntries::All) && decodeName(d.d_name, entry.name))
            entries.append(std::move(entry));
    });
    return entries;
}

QStringList ListOpenableFiles(const QString &folder, const std::function<bool(std::string_view name)> &nameFilter)
{
    QStringList names;
    forEachEntry(folder, [&](int folderFd, const dirent &d) {
        if (d.d_type == DT_DIR || isSpecial(d.d_type))
            return;
        QString decoded;
        if (decodeName(d.d_name, decoded) && nameFilter(std::string_view(d.d_name))
            && CanOpenFileAt(folderFd, d.d_name, d.d_type == DT_REG))
            names.append(std::move(decoded));
    });
    return names;
}

QStringList GetFilesInFolder(const QString &folder, const QString &pattern)
{
    const QString prefix =
        EndsWithSeparator(folder.toStdString()) ? folder : folder + QLatin1Char(separatorOf(nativePathStyle()));
    const WildcardPattern wildcard(pattern.toStdString());
    try {
        return ListOpenableFiles(prefix, [&](std::string_view name) { return wildcard.matches(name); });
    } catch (const Failure &failure) {
        if (failure.code() == ErrorNumber::PathNotFound)
            return {};
        throw;
    }
}
