/*
 * Finds the program folder, from a test override when one is set or else from the executable's
 * folder, and builds paths beside it; the override is one function-local static string that all
 * three functions share.
 */
#include "core/ProgramFolder.h"

#include "core/PathHelpers.h"

#include <algorithm>

namespace {
std::string &programFolderOverride()
{
    static std::string folder;
    return folder;
}
} // namespace

namespace Folders {

std::string ProgramFolder()
{
    const std::string &override = programFolderOverride();
    return WithoutTrailingSeparator(override.empty() ? ExecutableFolder() : override);
}

std::string BesideProgram(std::string_view relativePath)
{
    std::string relative(relativePath);
    // Only "/" is replaced, so a "\" in relativePath stays as written.
    std::replace(relative.begin(), relative.end(), '/', separatorOf(nativePathStyle()));
    return WithOneTrailingSeparator(ProgramFolder()) + relative;
}

void SetProgramFolderOverride(std::string_view folder)
{
    programFolderOverride() = std::string(folder);
}

} // namespace Folders
