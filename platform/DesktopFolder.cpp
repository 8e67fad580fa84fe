#include "platform/DesktopFolder.h"

#include "core/DesktopFolder.h"

// The Qt-typed face of core/DesktopFolder.h, for the callers that still speak QString.

QString GetSpecialFolderPath(SpecialFolder folder)
{
    return QString::fromStdString(Folders::GetSpecialFolderPath(
        folder == SpecialFolder::Desktop ? Folders::SpecialFolder::Desktop : Folders::SpecialFolder::Home));
}

QString GetDesktopFolder()
{
    return QString::fromStdString(Folders::GetDesktopFolder());
}

QString DesktopFolderFrom(const QString &desktopPath, const QString &homePath)
{
    return QString::fromStdString(Folders::DesktopFolderFrom(desktopPath.toStdString(), homePath.toStdString()));
}
