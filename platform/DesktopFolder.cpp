#include "platform/DesktopFolder.h"

#include "core/PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool isExistingFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

QString GetSpecialFolderPath(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case SpecialFolder::Home:
        return QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    }
    return {};
}

QString DesktopFolderFrom(const QString &desktopPath, const QString &homePath)
{
    // Qt names ~/Desktop even where no such folder exists; a folder that is not there would only
    // make the first conversion fail, so the home folder stands in for it.
    if (isExistingFolder(desktopPath))
        return QString::fromStdString(WithOneTrailingSeparator(QDir::toNativeSeparators(desktopPath).toStdString()));
    if (isExistingFolder(homePath))
        return QString::fromStdString(WithOneTrailingSeparator(QDir::toNativeSeparators(homePath).toStdString()));
    return {};
}

QString GetDesktopFolder()
{
    return DesktopFolderFrom(GetSpecialFolderPath(SpecialFolder::Desktop), GetSpecialFolderPath(SpecialFolder::Home));
}
