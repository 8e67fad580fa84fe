#include "filelist/FolderScan.h"

#include "core/ErrorTrap.h"
#include "core/EventLoopYield.h"
#include "core/Failure.h"
#include "core/FileProbes.h"
#include "core/FolderListing.h"
#include "core/PathHelpers.h"
#include "core/Utf8.h"
#include "filelist/VisitedFolders.h"

namespace {
constexpr const char *scanTag = "Tolvanic2021/08/31.AddFolder.GetSubDirectories2016";
constexpr int pathLimit = 260;

// Hidden system folders (junction points among them) are not entered; only these exact values stop a folder.
bool attributesStopFolder(const QString &folder)
{
    if (IsRootFolder(folder.toStdString()))
        return false;
    const int attributes = FileAttributesOf(folder.toStdString());
    return attributes == 1046 || attributes == 22;
}

// Lists the direct sub-folders of every entry of level, in order. An entry that cannot be listed
// because permission is denied or it is gone is taken out of level.
QStringList expandLevel(QStringList &level, EventLoopYield &yield, VisitedFolders &visited)
{
    const QChar separator = QLatin1Char(separatorOf(nativePathStyle()));
    const QStringList entries = level;
    QStringList next;
    for (const QString &current : entries) {
        if (yield.stopped())
            break;
        if (!IsFolder(current.toStdString()) || current.size() >= pathLimit)
            continue;
        try {
            yield();
            if (attributesStopFolder(current))
                continue;
            const std::vector<FolderEntry> children = ListFolder(current.toStdString(), ListedEntries::FoldersOnly);
            for (const FolderEntry &child : children) {
                yield();
                if (!child.isFolder || Utf16Length(child.name) >= pathLimit || HasInvalidCharacters(child.name)
                    || child.name.find('?') != std::string::npos)
                    continue;
                if (!visited.insert(child.identity))
                    continue; // reached before: a link loop, or a second way to the same folder
                next.append(current + QString::fromStdString(child.name) + separator);
            }
        } catch (const Failure &failure) {
            if (failure.code() == ErrorNumber::PermissionDenied || failure.code() == ErrorNumber::PathNotFound)
                level.removeOne(current);
        }
    }
    return next;
}
} // namespace

void GetSubDirectories2016(QStringList &folders, bool recursive, EventLoopYield &yield,
                           const FailureReporter &reportFailure, VisitedFolders *visited)
{
    ErrorTrap trap(scanTag, reportFailure);
    VisitedFolders ownVisits;
    VisitedFolders &visits = visited ? *visited : ownVisits;
    for (const QString &folder : std::as_const(folders))
        visits.insert(folder);

    // Each level is expanded (and loses the folders it could not list) before the next one is
    // made from it; the levels below the given one are then appended in order.
    QStringList below;
    QStringList level = expandLevel(folders, yield, visits);
    while (!level.isEmpty() && !yield.stopped()) {
        if (!recursive) {
            below += level;
            break;
        }
        QStringList deeper;
        trap.run(150, [&] { deeper = expandLevel(level, yield, visits); });
        below += level;
        level = deeper;
    }

    for (const QString &entry : std::as_const(below)) {
        if (yield.stopped())
            break;
        if (!IsFolder(entry.toStdString()))
            continue;
        yield();
        if (trap.test(158, [&] { return !attributesStopFolder(entry); }))
            trap.run(160, [&] { folders.append(entry); });
    }
}

void GetSubDirectories2016(QStringList &folders, bool recursive, const FailureReporter &reportFailure)
{
    EventLoopYield yield;
    GetSubDirectories2016(folders, recursive, yield, reportFailure);
}
