#pragma once

#include <QStringList>
#include <Qt>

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
