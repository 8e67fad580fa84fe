#pragma once

#include <QString>

// A folder inside `parent` that only the current user can change, for files the program runs.
// Created with owner-only access when missing. An existing one is accepted only when it is a real
// folder (not a symbolic link) that belongs to the current user; wider access bits are taken away.
//
// The folder is judged on an open handle, and that handle is what the caller keeps working
// through, so swapping the path for something else after the check changes nothing.
class PrivateFolder
{
public:
    // Throws Failure when the folder cannot be made safe; nothing inside a refused folder is touched.
    PrivateFolder(const QString &parent, const QString &name);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;

    const QString &path() const { return path_; }
    int handle() const { return fd_; } // an open descriptor of the checked folder

private:
    QString path_;
    int fd_ = -1;
};

// The name of the current user's private folder for this program, e.g. "valdremo-1000".
QString PrivateFolderName();
