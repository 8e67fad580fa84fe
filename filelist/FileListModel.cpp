#include "filelist/FileListModel.h"

#include "helpers/Utf8Lists.h"

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent)
{}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return paths_.at(index.row());
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return header_;
    return {};
}

const QString &FileListModel::text(int row) const
{
    return paths_.at(row - 1);
}

void FileListModel::setText(int row, const QString &text)
{
    paths_[row - 1] = text;
    const QModelIndex changed = index(row - 1);
    emit dataChanged(changed, changed);
}

void FileListModel::append(const QString &path)
{
    beginInsertRows({}, count(), count());
    paths_.append(path);
    endInsertRows();
}

void FileListModel::append(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(paths.size()) - 1);
    paths_.append(paths);
    endInsertRows();
}

void FileListModel::removeRow(int row)
{
    beginRemoveRows({}, row - 1, row - 1);
    paths_.removeAt(row - 1);
    endRemoveRows();
}

void FileListModel::clear()
{
    beginResetModel();
    paths_.clear();
    endResetModel();
}

void FileListModel::setHeaderText(const QString &header)
{
    header_ = header;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void FileListModel::append(const std::vector<std::string> &paths)
{
    append(QtList(paths));
}
