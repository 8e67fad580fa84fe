#pragma once

#include "core/FolderListing.h"

#include <set>
#include <string_view>
#include <utility>

// The folders a walk has already reached, by their identity, so that symbolic links and junctions
// that lead back up the tree (or to a folder seen elsewhere) neither loop forever nor list a
// folder twice.
class VisitedFolders
{
public:
    // Records the folder; false when it was already recorded.
    bool insert(const FolderIdentity &identity) { return ids_.insert({identity.volume, identity.file}).second; }

    // Records the folder at path; false when it was already recorded or cannot be read.
    bool insert(std::string_view path)
    {
        FolderIdentity identity;
        return FolderIdentityOf(path, identity) && insert(identity);
    }

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> ids_;
};
