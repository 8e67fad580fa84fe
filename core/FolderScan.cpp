#include "core/FolderScan.h"

#include "core/EventLoopYield.h"
#include "core/Failure.h"
#include "core/FileProbes.h"
#include "core/FolderListing.h"
#include "core/NaturalOrder.h"
#include "core/PathHelpers.h"
#include "core/Utf8.h"
#include "core/VisitedFolders.h"

#include <algorithm>

namespace {
constexpr const char *scanTag = "Tolvanic2021/08/31.AddFolder.GetSubDirectories2016";
constexpr std::size_t pathLimit = 260;

// Hidden system folders (junction points among them) are not entered; only these exact values stop a folder.
bool attributesStopFolder(const std::string &folder)
{
    if (IsRootFolder(folder))
        return false;
    const int attributes = FileAttributesOf(folder);
    return attributes == 1046 || attributes == 22;
}

// Lists the direct sub-folders of every entry of level, in order. An entry that cannot be listed
// because permission is denied or it is gone is taken out of level.
std::vector<std::string> expandLevel(std::vector<std::string> &level, EventLoopYield &yield, VisitedFolders &visited)
{
    const char separator = separatorOf(nativePathStyle());
    const std::vector<std::string> entries = level;
    std::vector<std::string> next;
    for (const std::string &current : entries) {
        if (yield.stopped())
            break;
        if (!IsFolder(current) || Utf16Length(current) >= pathLimit)
            continue;
        try {
            yield();
            if (attributesStopFolder(current))
                continue;
            std::vector<FolderEntry> children = ListFolder(current, ListedEntries::FoldersOnly);
            SortNaturallyBy(children, [](const FolderEntry &child) -> std::string_view { return child.name; });
            for (const FolderEntry &child : children) {
                yield();
                if (!child.isFolder || Utf16Length(child.name) >= pathLimit || HasInvalidCharacters(child.name)
                    || child.name.find('?') != std::string::npos)
                    continue;
                if (!visited.insert(child.identity))
                    continue; // reached before: a link loop, or a second way to the same folder
                next.push_back(current + child.name + separator);
            }
        } catch (const Failure &failure) {
            if (failure.code() == ErrorNumber::PermissionDenied || failure.code() == ErrorNumber::PathNotFound) {
                const auto found = std::find(level.begin(), level.end(), current);
                if (found != level.end())
                    level.erase(found);
            }
        }
    }
    return next;
}
} // namespace

void GetSubDirectories2016(std::vector<std::string> &folders, bool recursive, EventLoopYield &yield,
                           const FailureReporter &reportFailure, VisitedFolders *visited)
{
    ErrorTrap trap(scanTag, reportFailure);
    VisitedFolders ownVisits;
    VisitedFolders &visits = visited ? *visited : ownVisits;
    for (const std::string &folder : folders)
        visits.insert(folder);

    // Each level is expanded (and loses the folders it could not list) before the next one is
    // made from it; the levels below the given one are then appended in order.
    std::vector<std::string> below;
    std::vector<std::string> level = expandLevel(folders, yield, visits);
    while (!level.empty() && !yield.stopped()) {
        if (!recursive) {
            below.insert(below.end(), level.begin(), level.end());
            break;
        }
        std::vector<std::string> deeper;
        trap.run(150, [&] { deeper = expandLevel(level, yield, visits); });
        below.insert(below.end(), level.begin(), level.end());
        level = std::move(deeper);
    }

    for (const std::string &entry : below) {
        if (yield.stopped())
            break;
        if (!IsFolder(entry))
            continue;
        yield();
        if (trap.test(158, [&] { return !attributesStopFolder(entry); }))
            trap.run(160, [&] { folders.push_back(entry); });
    }
}

void GetSubDirectories2016(std::vector<std::string> &folders, bool recursive, const FailureReporter &reportFailure)
{
    EventLoopYield yield;
    GetSubDirectories2016(folders, recursive, yield, reportFailure);
}
