#include "filelist/VisitedFolders.h"

#include "platform/FolderListing.h"

bool VisitedFolders::insert(const QString &path)
{
    quint64 device = 0, inode = 0;
    return FolderIdentityOf(path, device, inode) && insert(device, inode);
}
