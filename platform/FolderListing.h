#pragma once

// Listing the names in a folder, one folder at a time, relative to the open folder.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

// One name in a folder. isFolder follows symbolic links, as a link to a folder is entered like
// the folder itself; folderId names the folder it leads to (device and inode), so a walk can tell
// when two paths reach the same folder.
struct FolderEntry {
    QString name;
    bool isFolder = false;
    quint64 device = 0;
    quint64 inode = 0;
};

// The identity (device, inode) of the folder at path, following links; false when it cannot be read.
bool FolderIdentityOf(const QString &path, quint64 &device, quint64 &inode);

enum class ListedEntries { All, FoldersOnly };

// The entries of folder except "." and "..", in the order the file system gives them, leaving out
// names that are no text in the file-name encoding (they could not be named again); with
// FoldersOnly just the folders (and links to folders), which spares decoding every file's name.
// Throws Failure with code 76 (path not found) or 70 (permission denied) when it cannot be listed.
QList<FolderEntry> ListFolder(const QString &folder, ListedEntries which = ListedEntries::All);

// The names of the files in folder that nameFilter accepts (it is shown the name's UTF-8 bytes)
// and that this process may open for reading (regular files, links followed), in the order the
// file system gives them; names that are no text in the file-name encoding are left out. Each file
// is judged by its type before it is opened (FIFOs and devices never are), relative to the open
// folder, which spares walking its whole path again. Throws like ListFolder.
QStringList ListOpenableFiles(const QString &folder, const std::function<bool(std::string_view name)> &nameFilter);

// The names (no folder part) of the files in folder that match the wildcard pattern ("*.*",
// "*.pcx", matched as a Windows listing would, see core/WildcardMatch.h) and that the program
// can open for reading (regular files, links followed), in the order the file system gives them.
// Hidden files are included, folders never. The folder may end with a separator or not. A folder that does not exist
// gives an empty list; one that cannot be listed throws Failure (code 70 when permission is denied).
QStringList GetFilesInFolder(const QString &folder, const QString &pattern);
