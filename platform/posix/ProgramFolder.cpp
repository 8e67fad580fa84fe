#include "core/ProgramFolder.h"

#include "core/PathHelpers.h"

#include <climits>
#include <cstdlib>
#include <memory>

namespace Folders {

std::string ExecutableFolder()
{
    // /proc/self/exe is the real executable, links followed, so a bin/valdremo symbolic link still
    // finds the files installed beside the program.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath("/proc/self/exe", nullptr), &std::free);
    if (!real)
        return {};
    return WithoutTrailingSeparator(GetFolderPath(real.get()));
}

} // namespace Folders
