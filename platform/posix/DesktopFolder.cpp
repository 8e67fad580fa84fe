#include "core/DesktopFolder.h"

#include <QStandardPaths>

namespace Folders {

std::string GetSpecialFolderPath(SpecialFolder folder)
{
    // The desktop's own setting (XDG user-dirs); ~/Desktop where it names none.
    switch (folder) {
    case SpecialFolder::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    case SpecialFolder::Home:
        return QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    }
    return {};
}

} // namespace Folders
