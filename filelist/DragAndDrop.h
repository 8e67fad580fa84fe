#pragma once

#include "core/ErrorTrap.h"
#include "filelist/FolderFiles.h"

#include <QStringList>
#include <Qt>

class EventLoopYield;
class QMimeData;

// True when a drag carries local file paths (a URI list with at least one file: URL). Any other
// drag (text, images, web links) is refused.
bool CarriesLocalFiles(const QMimeData *data);

// The action to report to the source of a drag over the list: Qt::IgnoreAction (no drop) unless
// it carries local files; then a copy whenever the source allows one, because the files stay where
// they are and a source told "moved" may delete its originals; otherwise what the source proposed.
Qt::DropAction DropActionFor(const QMimeData *data, Qt::DropAction proposed, Qt::DropActions possible);

// The local paths a drag carries, in the order the source supplies them, with native separators.
QStringList DroppedPaths(const QMimeData *data);

// What a drop adds, item by item in the given order: a file becomes one row exactly as supplied;
// a folder is expanded with GetSubDirectories2016 and every file found in it or below becomes a
// row (AddFilesOfFolders with "*.*"). Choices where the platform differs: a hidden folder is
// scanned like any other; a file or folder reached through an earlier item of the same drop is
// listed once; an item that has vanished, or a folder that cannot be listed, is skipped. The folder
// scan's own trap reports to reportFailure.
void AddDroppedItems(const QStringList &items, EventLoopYield &yield, const AddRows &addRows,
                     const FailureReporter &reportFailure);
