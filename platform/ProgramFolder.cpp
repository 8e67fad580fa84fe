#include "platform/ProgramFolder.h"

#include "core/ProgramFolder.h"

// The Qt-typed face of core/ProgramFolder.h, for the callers that still speak QString.

QString ProgramFolder()
{
    return QString::fromStdString(Folders::ProgramFolder());
}

QString BesideProgram(const QString &relativePath)
{
    return QString::fromStdString(Folders::BesideProgram(relativePath.toStdString()));
}

void SetProgramFolderOverride(const QString &folder)
{
    Folders::SetProgramFolderOverride(folder.toStdString());
}
