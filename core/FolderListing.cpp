/*
 * Lists the openable names in one folder that match a wildcard, with a missing folder read as
 * empty.
 */
#include "core/FolderListing.h"

#include "core/Failure.h"
#include "core/PathHelpers.h"
#include "core/WildcardMatch.h"

std::vector<std::string> GetFilesInFolder(std::string_view folder, std::string_view pattern)
{
    const std::string prefix =
        EndsWithSeparator(folder) ? std::string(folder) : std::string(folder) + separatorOf(nativePathStyle());
    const WildcardPattern wildcard(pattern);
    try {
        return ListOpenableFiles(prefix, [&](std::string_view name) { return wildcard.matches(name); });
    } catch (const Failure &failure) {
        // Only a missing folder becomes an empty list; PermissionDenied and other failures are
        // rethrown.
        if (failure.code() == ErrorNumber::PathNotFound)
            return {};
        throw;
    }
}
