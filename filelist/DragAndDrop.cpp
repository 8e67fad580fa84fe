#include "filelist/DragAndDrop.h"

#include "core/EventLoopYield.h"
#include "core/FileProbes.h"
#include "core/PathHelpers.h"
#include "filelist/FolderScan.h"
#include "filelist/VisitedFolders.h"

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
    return possible.testFlag(Qt::CopyAction) ? Qt::CopyAction : proposed;
}

QStringList DroppedPaths(const QMimeData *data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    return paths;
}

namespace {
bool stillThere(const QString &path)
{
    try {
        FileAttributesOf(path.toStdString());
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

void AddDroppedItems(const QStringList &items, EventLoopYield &yield, const AddRows &addRows,
                     const FailureReporter &reportFailure)
{
    const QChar separator = QLatin1Char(separatorOf(nativePathStyle()));
    VisitedFolders visited; // shared by the whole drop: each folder's files are listed once
    QStringList files;      // dropped files wait here so that a run of them is one insertion
    const auto handOverFiles = [&] {
        if (!files.isEmpty())
            addRows(files);
        files.clear();
    };
    for (const QString &item : items) {
        if (yield.stopped())
            return;
        if (!stillThere(item))
            continue;
        if (!IsFolder(item.toStdString())) {
            files.append(item);
            continue;
        }
        if (!visited.insert(item))
            continue; // already listed as part of an earlier folder of this drop
        handOverFiles();
        QStringList folders{item + separator};
        GetSubDirectories2016(folders, true, yield, reportFailure, &visited);
        AddFilesOfFolders(folders, QStringLiteral("*.*"), yield, addRows);
    }
    handOverFiles();
}
