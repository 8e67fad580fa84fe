#pragma once

#include <QString>

// A QString face of core/DesktopFolder.h for the Qt callers.

// The special folders the program asks the desktop for.
enum class SpecialFolder { Desktop, Home };

// The path of a special folder without a trailing separator, or empty text when the platform
// has none for this user.
QString GetSpecialFolderPath(SpecialFolder folder);

// The default output folder: the user's desktop folder with one trailing separator; the home
// folder when there is no desktop folder on disk; empty text when neither is known.
QString GetDesktopFolder();

// The choice GetDesktopFolder makes, for given candidates (an empty or missing folder is skipped).
QString DesktopFolderFrom(const QString &desktopPath, const QString &homePath);
