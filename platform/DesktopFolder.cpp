#include "platform/DesktopFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QDir::separator();
}

// One trailing separator, however many the path had; a root stays a root.
QString withOneTrailingSeparator(const QString &path)
{
    QString result = QDir::toNativeSeparators(path);
    while (!result.isEmpty() && isSeparator(result.back()))
        result.chop(1);
    return result + QDir::separator();
}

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
        return withOneTrailingSeparator(desktopPath);
    if (isExistingFolder(homePath))
        return withOneTrailingSeparator(homePath);
    return {};
}

QString GetDesktopFolder()
{
    return DesktopFolderFrom(GetSpecialFolderPath(SpecialFolder::Desktop), GetSpecialFolderPath(SpecialFolder::Home));
}
