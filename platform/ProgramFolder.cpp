#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString withoutTrailingSeparators(QString folder)
{
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
        folder.chop(1);
    return folder;
}
} // namespace

QString ProgramFolder()
{
    // applicationDirPath() follows the link /proc/self/exe, so a bin/valdremo symlink still finds
    // the files installed beside the real executable.
    const QString folder =
        programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
    return QDir::toNativeSeparators(withoutTrailingSeparators(folder));
}

QString BesideProgram(const QString &relativePath)
{
    const QString folder = ProgramFolder();
    const QString separator = QString(QDir::separator());
    return (folder.endsWith(separator) ? folder : folder + separator) + QDir::toNativeSeparators(relativePath);
}

void SetProgramFolderOverride(const QString &folder)
{
    programFolderOverride() = folder;
}
