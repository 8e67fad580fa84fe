#pragma once

#include <QList>
#include <QMimeData>
#include <QStringList>
#include <QUrl>

#include <memory>

// What a file manager's drag carries: a URI list of the local paths, in the given order.
inline std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}
