#pragma once

#include "core/FileList.h"

#include <QAbstractListModel>
#include <QStringList>

#include <string>
#include <vector>

// The Qt view's model of the batch: a thin adapter over the core's FileList (which it owns),
// turning its changes into Qt's model signals. Rows are numbered from 1 in the program's terms;
// Qt's model indexes are 0-based. A row shows its path and, as its tooltip, the same whole path
// (the view may show the text cut short).
class FileListModel : public QAbstractListModel, private FileListObserver
{
    Q_OBJECT
public:
    explicit FileListModel(QObject *parent = nullptr);
    ~FileListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The rows themselves, for the core's rules; every change through it reaches the view.
    ::FileList &rows() { return list_; }
    const ::FileList &rows() const { return list_; }

    // The same, converted at the edge for the Qt side.
    int count() const { return list_.count(); }
    QString text(int row) const; // row from 1 to count()
    void setText(int row, const QString &text);
    void append(const QString &path);
    void append(const QStringList &paths);              // one insertion for many rows
    void append(const std::vector<std::string> &paths); // the core's rows (UTF-8), likewise
    void removeRow(int row);                            // row from 1 to count()
    void clear();

    void setHeaderText(const QString &header);

private:
    void rowsAboutToBeAppended(int first, int last) override;
    void rowsAppended() override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved() override;
    void rowsChanged(int first, int last) override;
    void aboutToClear() override;
    void cleared() override;

    ::FileList list_;
    QString header_;
};
