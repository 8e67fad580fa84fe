#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <string>
#include <vector>

// The batch: one row per input file, each holding a full path and nothing else.
// Rows are numbered from 1 in the program's terms; Qt's model indexes are 0-based.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int count() const { return int(paths_.size()); }
    const QString &text(int row) const; // row from 1 to count()
    void setText(int row, const QString &text);
    void append(const QString &path);
    void append(const QStringList &paths);              // one model reset-free insertion for many rows
    void append(const std::vector<std::string> &paths); // the core's rows (UTF-8), likewise
    void removeRow(int row);                            // row from 1 to count()
    void clear();

    void setHeaderText(const QString &header);

private:
    QStringList paths_;
    QString header_;
};
