#include "core/FolderListing.h"

#include "core/Utf8.h"
#include "platform/posix/FileSystemErrors.h"
#include "platform/posix/OpenTest.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {
bool isSelfOrParent(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Types that are never files to list or folders to enter: nothing needs to look closer.
bool isSpecial(unsigned char type)
{
    return type == DT_FIFO || type == DT_CHR || type == DT_BLK || type == DT_SOCK;
}

// Calls visit(folderFd, entry) for every entry of folder except "." and "..", in the file system's
// order. Throws like ListFolder when the folder cannot be opened or read to the end.
template <typename Visit> void forEachEntry(std::string_view folder, Visit visit)
{
    const std::string native(folder);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(native.empty() ? nullptr : opendir(native.c_str()), closedir);
    if (!dir)
        throwFileSystemFailure(native.empty() ? ENOENT : errno, folder);
    const int folderFd = dirfd(dir.get());
    errno = 0;
    while (const dirent *entry = readdir(dir.get())) {
        if (!isSelfOrParent(entry->d_name))
            visit(folderFd, *entry);
        errno = 0; // what visit left there is no reading error
    }
    if (errno != 0)
        throwFileSystemFailure(errno, folder);
}
} // namespace

bool FolderIdentityOf(std::string_view path, FolderIdentity &identity)
{
    struct stat st {};
    if (path.empty() || stat(std::string(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    identity = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    return true;
}

std::vector<FolderEntry> ListFolder(std::string_view folder, ListedEntries which)
{
    std::vector<FolderEntry> entries;
    forEachEntry(folder, [&](int folderFd, const dirent &d) {
        FolderEntry entry;
        // Regular files are the bulk of a big folder: only folders, links and unknown types need a stat.
        if (d.d_type != DT_REG && !isSpecial(d.d_type)) {
            struct stat st {};
            if (fstatat(folderFd, d.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) {
                entry.isFolder = true;
                entry.identity = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
            }
        }
        // A name that is no UTF-8 could not be named again from its text.
        if ((entry.isFolder || which == ListedEntries::All) && IsValidUtf8(d.d_name)) {
            entry.name = d.d_name;
            entries.push_back(std::move(entry));
        }
    });
    return entries;
}

std::vector<std::string> ListOpenableFiles(std::string_view folder,
                                           const std::function<bool(std::string_view name)> &nameFilter)
{
    std::vector<std::string> names;
    forEachEntry(folder, [&](int folderFd, const dirent &d) {
        if (d.d_type == DT_DIR || isSpecial(d.d_type))
            return;
        const std::string_view name(d.d_name);
        if (IsValidUtf8(name) && nameFilter(name) && CanOpenFileAt(folderFd, d.d_name, d.d_type == DT_REG))
            names.emplace_back(name);
    });
    return names;
}
