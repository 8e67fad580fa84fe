/*
 * Decides whether a drag over the file list can drop and turns an accepted drop into native local
 * paths; any non-file URL in a drag is passed over.
 */
#include "filelist/DragAndDrop.h"

#include "core/EventLoopYield.h"
#include "core/FileProbes.h"
#include "core/PathHelpers.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

bool CarriesLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

Qt::DropAction DropActionFor(const QMimeData *data, Qt::DropAction proposed, Qt::DropActions possible)
{
    if (!CarriesLocalFiles(data))
        return Qt::IgnoreAction;
    // A drag carrying a web link next to one local file still counts, and only that file is taken
    // by DroppedPaths.
    return possible.testFlag(Qt::CopyAction) ? Qt::CopyAction : proposed;
}

QStringList DroppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    // Non-file URLs are dropped silently, so the result can be shorter than urls() or empty.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    return paths;
}
