/*
 * Records a folder by the identity read from its path.
 */
#include "filelist/VisitedFolders.h"

#include "core/FolderListing.h"

bool VisitedFolders::insert(const QString &path)
{
    FolderIdentity identity;
    return FolderIdentityOf(path.toStdString(), identity) && insert(identity);
}
