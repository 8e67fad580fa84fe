#pragma once

// Listing the names in a folder, one folder at a time. Paths and names are UTF-8; implemented once
// per system (platform/<system>/FolderListing.cpp).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which folder a path leads to, links followed: two paths to the same folder give the same identity.
struct FolderIdentity {
    std::uint64_t volume = 0; // the device, or the volume's serial number
    std::uint64_t file = 0;   // the inode, or the file index
    bool operator==(const FolderIdentity &) const = default;
};

// One name in a folder. isFolder follows symbolic links, as a link to a folder is entered like
// the folder itself; identity names the folder it leads to, so a walk can tell when two paths
// reach the same folder.
struct FolderEntry {
    std::string name;
    bool isFolder = false;
    FolderIdentity identity;
};

// The identity of the folder at path, following links; false when it cannot be read or is no folder.
bool FolderIdentityOf(std::string_view path, FolderIdentity &identity);

enum class ListedEntries { All, FoldersOnly };

// The entries of folder except "." and "..", in the order the file system gives them, leaving out
// names that are no text (they could not be named again); with FoldersOnly just the folders (and
// links to folders). Throws Failure with PathNotFound (76) or PermissionDenied (70) when it
// cannot be listed.
std::vector<FolderEntry> ListFolder(std::string_view folder, ListedEntries which = ListedEntries::All);

// The names of the files in folder that nameFilter accepts and that this process may open for
// reading (regular files, links followed), in the order the file system gives them; names that
// are no text are left out. Each file is judged by its type before it is opened (FIFOs and devices
// never are). Throws like ListFolder.
std::vector<std::string> ListOpenableFiles(std::string_view folder,
                                           const std::function<bool(std::string_view name)> &nameFilter);

// The names (no folder part) of the files in folder that match the wildcard pattern ("*.*",
// "*.pcx", matched as a Windows listing would, see core/WildcardMatch.h) and that the program
// can open for reading (regular files, links followed), in the order the file system gives them.
// Hidden files are included, folders never. The folder may end with a separator or not. A folder
// that does not exist gives an empty list; one that cannot be listed throws Failure
// (PermissionDenied when permission is denied).
std::vector<std::string> GetFilesInFolder(std::string_view folder, std::string_view pattern);
