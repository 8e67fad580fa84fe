#include "platform/ProgramFolder.h"

#include "core/PathHelpers.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    // applicationDirPath() follows the link /proc/self/exe, so a bin/valdremo symlink still finds
    // the files installed beside the real executable.
    const QString folder =
        programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
    return QDir::toNativeSeparators(QString::fromStdString(WithoutTrailingSeparator(folder.toStdString())));
}

QString BesideProgram(const QString &relativePath)
{
    return QString::fromStdString(WithOneTrailingSeparator(ProgramFolder().toStdString()))
        + QDir::toNativeSeparators(relativePath);
}

void SetProgramFolderOverride(const QString &folder)
{
    programFolderOverride() = folder;
}
