#include "core/DroppedItems.h"

#include "core/EventLoopYield.h"
#include "core/FileProbes.h"
#include "core/FolderScan.h"
#include "core/PathHelpers.h"
#include "core/VisitedFolders.h"

namespace {
bool stillThere(const std::string &path)
{
    try {
        FileAttributesOf(path);
        return true;
    } catch (...) {
        return false;
    }
}
} // namespace

void AddDroppedItems(const std::vector<std::string> &items, EventLoopYield &yield, const AddRows &addRows,
                     const FailureReporter &reportFailure)
{
    const char separator = separatorOf(nativePathStyle());
    VisitedFolders visited;         // shared by the whole drop: each folder's files are listed once
    std::vector<std::string> files; // dropped files wait here so that a run of them is one insertion
    const auto handOverFiles = [&] {
        if (!files.empty())
            addRows(files);
        files.clear();
    };
    for (const std::string &item : items) {
        if (yield.stopped())
            return;
        if (!stillThere(item))
            continue;
        if (!IsFolder(item)) {
            files.push_back(item);
            continue;
        }
        if (!visited.insert(item))
            continue; // already listed as part of an earlier folder of this drop
        handOverFiles();
        std::vector<std::string> folders{item + separator};
        GetSubDirectories2016(folders, true, yield, reportFailure, &visited);
        AddFilesOfFolders(folders, "*.*", yield, addRows);
    }
    handOverFiles();
}
