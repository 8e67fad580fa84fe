#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// The Qt side's lists of paths and the core's UTF-8 ones, converted at the edge between them.
inline std::vector<std::string> Utf8List(const QStringList &list)
{
    std::vector<std::string> out;
    out.reserve(size_t(list.size()));
    for (const QString &item : list)
        out.push_back(item.toStdString());
    return out;
}

inline QStringList QtList(const std::vector<std::string> &list)
{
    QStringList out;
    out.reserve(qsizetype(list.size()));
    for (const std::string &item : list)
        out.append(QString::fromStdString(item));
    return out;
}
