#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class PrivateFolder;
class QProcess;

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
