#include "platform/ProgramFolder.h"

#include "platform/PathHelpers.h"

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
    return QDir::toNativeSeparators(WithoutTrailingSeparator(folder));
}

QString BesideProgram(const QString &relativePath)
{
    return WithOneTrailingSeparator(ProgramFolder()) + QDir::toNativeSeparators(relativePath);
}

void SetProgramFolderOverride(const QString &folder)
{
    programFolderOverride() = folder;
}
