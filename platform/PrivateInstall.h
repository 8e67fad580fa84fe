#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QProcess;

// Where the program puts a program it runs, and how: a private folder of the user inside the
// temporary folder, judged and used through an open handle, and a file written into it that is
// launched through its own open file.

// The temporary folder: the environment variable "TEMP" when it is set and not empty, otherwise the
// system's temporary folder. No trailing separator is added or removed.
QString TemporaryFolder();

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

// The file name under which a program called `baseName` is stored on this system.
QString ExecutableFileName(const QString &baseName);

// Removes from folder the files named baseName-<process>-<n> (see PrivateExecutable) whose process
// has ended: what runs that were killed left behind. Files of running processes stay; removing one
// would not disturb it anyway, as it runs its open file whatever happens to the name. Never fails.
void RemoveLeftoverExecutables(const PrivateFolder &folder, const QString &baseName);

// A program this process has just written into a private folder, held open from then on. A
// launch runs the open file itself, so what runs is exactly the file that was written and checked,
// whatever happens to its name or its folder's path in the meantime.
//
// Each one gets a name of its own (baseName-<process>-<n>), so several runs, in one program or in
// several, never share or remove each other's file.
class PrivateExecutable
{
public:
    // Writes block into a new file in folder, owner-only with its run bit, reads it back and
    // compares. Throws Failure when any of it fails; a file begun is removed again.
    PrivateExecutable(const PrivateFolder &folder, const QString &baseName, const QByteArray &block);
    // Removes the file from the folder it was written into; never fails.
    ~PrivateExecutable();
    PrivateExecutable(const PrivateExecutable &) = delete;
    PrivateExecutable &operator=(const PrivateExecutable &) = delete;

    // Where the file lies, for messages.
    const QString &path() const { return path_; }
    // The program a launch names: the open file itself.
    const QString &launchPath() const { return launchPath_; }
    // Applied to a process before it starts: keeps the open file available to the started program.
    std::function<void(QProcess &)> launchPreparation() const;

private:
    int folderFd_ = -1;
    int fileFd_ = -1;
    QByteArray name_;
    QString path_;
    QString launchPath_;
};

// A run's own copy of the program called baseName: the user's private folder in the temporary
// folder made safe, files that killed runs left there removed, then block written into a new file
// (see PrivateExecutable). Throws Failure when the folder is refused or the file cannot be written.
std::unique_ptr<PrivateExecutable> InstallPrivateExecutable(const QString &baseName, const QByteArray &block);
