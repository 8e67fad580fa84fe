/*
 * Makes the tree view act as a flat, even-height list.
 */
#include "filelist/FileListView.h"

FileListView::FileListView(QWidget *parent) : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
}
