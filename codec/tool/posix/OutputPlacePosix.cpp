/*
 * Finds the folder and name an output path lands in, following a symbolic link to the file it
 * names. It returns nullopt when the link cannot be resolved, the name is empty, "." or "..", or
 * the folder is missing.
 */
#include "codec/OutputPlace.h"

#include <cstdlib>

#include <sys/stat.h>

std::optional<OutputPlace> outputPlace(const std::string &path)
{
    std::string place = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char *resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved)
            return std::nullopt;
        place = resolved;
        std::free(resolved);
    }
    const auto slash = place.find_last_of('/');
    // For example, "out.png" gives ".", "/out.png" gives "/", and "a/out.png" gives "a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : place.substr(0, slash);
    OutputPlace result;
    result.name = slash == std::string::npos ? place : place.substr(slash + 1);
    if (result.name.empty() || result.name == "." || result.name == "..")
        return std::nullopt;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    result.folder = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
    return result;
}
