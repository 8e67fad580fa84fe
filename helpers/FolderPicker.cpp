/*
 * Shows the folder dialog and returns the choice with native separators and no trailing separator,
 * or empty text on cancel.
 */
#include "helpers/FolderPicker.h"

#include "core/PathHelpers.h"
#include "helpers/Dialogs.h"

#include <QDir>

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    const QString chosen = dialogs().pickFolder(owner, title, startFolder);
    if (chosen.isEmpty())
        return {};
    return QString::fromStdString(WithoutTrailingSeparator(QDir::toNativeSeparators(chosen).toStdString()));
}
