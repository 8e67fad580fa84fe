#pragma once

#include <QTreeView>

// The list control: a one-column report view over FileListModel.
class FileListView : public QTreeView
{
    Q_OBJECT
public:
    explicit FileListView(QWidget *parent = nullptr);
};
