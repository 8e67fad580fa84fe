#include "core/DesktopFolder.h"

#include "core/FileProbes.h"
#include "core/PathHelpers.h"

namespace Folders {

std::string DesktopFolderFrom(std::string_view desktopPath, std::string_view homePath)
{
    // A Desktop folder that is named but not there would only make the first conversion fail, so
    // the home folder stands in for it.
    for (const std::string_view candidate : {desktopPath, homePath}) {
        if (IsFolder(candidate))
            return WithOneTrailingSeparator(candidate);
    }
    return {};
}

std::string GetDesktopFolder()
{
    return DesktopFolderFrom(GetSpecialFolderPath(SpecialFolder::Desktop), GetSpecialFolderPath(SpecialFolder::Home));
}

} // namespace Folders
