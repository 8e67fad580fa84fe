#pragma once

#include <QList>
#include <QString>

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

// The entries of folder except "." and "..", in the order the file system gives them.
// Throws Failure with code 76 (path not found) or 70 (permission denied) when it cannot be listed.
QList<FolderEntry> ListFolder(const QString &folder);
