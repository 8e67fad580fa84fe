#pragma once

// A temporary folder tree for file-system tests, with paths given relative to its root.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

class TempTree
{
public:
    // The tree's root folder, without a trailing separator.
    QString root() const { return dir_.path(); }
    QString at(const QString &relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // Creates the file (and its folders) with the given content.
    QString file(const QString &relative, const QByteArray &content = "x") const
    {
        const QString path = at(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        return path;
    }

    QString folder(const QString &relative) const
    {
        QDir().mkpath(at(relative));
        return at(relative);
    }

    // A symbolic link at relative pointing to target (taken as is, may be relative).
    QString link(const QString &target, const QString &relative) const
    {
        QFile::link(target, at(relative));
        return at(relative);
    }

    // Permission bits do not stop the superuser (CI runs tests as root); tests that rely on a
    // denial check this and skip only that assertion.
    static bool permissionsAreEnforced() { return geteuid() != 0; }

private:
    QTemporaryDir dir_;
};
