/*
 * Adapts the core FileList to Qt's model interface. Calls made here change list_, and list_ then
 * calls back the observer methods below, which wrap each change in Qt's begin/end signals. Rows
 * are counted from 1 in FileList and from 0 in Qt, so every callback subtracts one and data() adds
 * one.
 */
#include "filelist/FileListModel.h"

#include "helpers/Utf8Lists.h"

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent)
{
    // Registered before any row can change, so the view sees every insertion and removal.
    list_.setObserver(this);
}

FileListModel::~FileListModel()
{
    // list_ is destroyed after this body, so unhooking here keeps it from calling back into a
    // model already being torn down.
    list_.setObserver(nullptr);
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : count();
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    // Display, edit and tooltip all show the whole path; Qt row 0 is FileList row 1.
    return text(index.row() + 1);
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return header_;
    return {};
}

QString FileListModel::text(int row) const
{
    return QString::fromStdString(list_.text(row));
}

void FileListModel::setText(int row, const QString &text)
{
    list_.setText(row, text.toStdString());
}

void FileListModel::append(const QString &path)
{
    list_.append(path.toStdString());
}

void FileListModel::append(const QStringList &paths)
{
    list_.append(Utf8List(paths));
}

void FileListModel::append(const std::vector<std::string> &paths)
{
    list_.append(paths);
}

void FileListModel::removeRow(int row)
{
    list_.remove(row);
}

void FileListModel::clear()
{
    list_.clear();
}

void FileListModel::setHeaderText(const QString &header)
{
    header_ = header;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void FileListModel::rowsAboutToBeAppended(int first, int last)
{
    // Core rows first..last map to Qt rows first-1..last-1: appending rows 4 to 6 to a three-row
    // list inserts Qt rows 3 to 5.
    beginInsertRows({}, first - 1, last - 1);
}

void FileListModel::rowsAppended()
{
    endInsertRows();
}

void FileListModel::rowAboutToBeRemoved(int row)
{
    beginRemoveRows({}, row - 1, row - 1);
}

void FileListModel::rowRemoved()
{
    endRemoveRows();
}

void FileListModel::rowsChanged(int first, int last)
{
    // Rows first..last in the core's numbering are rows first-1..last-1 in Qt's.
    emit dataChanged(index(first - 1), index(last - 1));
}

void FileListModel::aboutToClear()
{
    // Clearing is reported as a reset rather than row by row, paired with cleared().
    beginResetModel();
}

void FileListModel::cleared()
{
    endResetModel();
}
