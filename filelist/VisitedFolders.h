#pragma once

#include "core/FolderListing.h"

#include <QSet>
#include <QString>

#include <utility>

// The folders a walk has already reached, by device and inode, so that symbolic links that lead
// back up the tree (or to a folder seen elsewhere) neither loop forever nor list a folder twice.
class VisitedFolders
{
public:
    // Records the folder; false when it was already recorded.
    bool insert(const FolderIdentity &identity)
    {
        const std::pair<quint64, quint64> id{identity.volume, identity.file};
        if (ids_.contains(id))
            return false;
        ids_.insert(id);
        return true;
    }

    // Records the folder at path; false when it was already recorded or cannot be read.
    bool insert(const QString &path);

private:
    QSet<std::pair<quint64, quint64>> ids_;
};
