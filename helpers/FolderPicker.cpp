#include "helpers/FolderPicker.h"

#include "helpers/Dialogs.h"
#include "platform/PathHelpers.h"

#include <QDir>

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    const QString chosen = dialogs().pickFolder(owner, title, startFolder);
    if (chosen.isEmpty())
        return {};
    return WithoutTrailingSeparator(QDir::toNativeSeparators(chosen));
}
