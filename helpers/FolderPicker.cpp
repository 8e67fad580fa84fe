#include "helpers/FolderPicker.h"

#include "helpers/Dialogs.h"

#include <QDir>

namespace {
// "/" everywhere, and the backslash where it is the native separator (a POSIX name may end in one).
bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QDir::separator();
}

// "/" or a drive root such as "C:\".
bool isRoot(const QString &folder)
{
    if (folder.size() == 1)
        return isSeparator(folder[0]);
    return folder.size() == 3 && folder[0].isLetter() && folder[1] == QLatin1Char(':') && isSeparator(folder[2]);
}
} // namespace

QString FolderWithoutTrailingSeparator(const QString &folder)
{
    QString result = QDir::toNativeSeparators(folder);
    while (result.size() > 1 && isSeparator(result.back()) && !isRoot(result))
        result.chop(1);
    return result;
}

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    const QString chosen = dialogs().pickFolder(owner, title, startFolder);
    if (chosen.isEmpty())
        return {};
    return FolderWithoutTrailingSeparator(chosen);
}
