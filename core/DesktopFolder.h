#pragma once

#include <string>
#include <string_view>

// The default output folder: the user's Desktop folder as the system names it (UTF-8).
namespace Folders {

// The special folders the program asks the system for.
enum class SpecialFolder { Desktop, Home };

// The path of a special folder, or empty text when the system has none for this user
// (platform/<system>/DesktopFolder.cpp).
std::string GetSpecialFolderPath(SpecialFolder folder);

// The user's Desktop folder with one trailing separator; the home folder when there is no Desktop
// folder on disk; empty text when neither is known.
std::string GetDesktopFolder();

// The choice GetDesktopFolder makes, for given candidates (an empty or missing folder is skipped).
std::string DesktopFolderFrom(std::string_view desktopPath, std::string_view homePath);

} // namespace Folders
