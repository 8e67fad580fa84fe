#pragma once

#include "core/ErrorTrap.h"
#include "core/FolderFiles.h"

#include <string>
#include <vector>

class EventLoopYield;

// What a drop adds, item by item in the given order (UTF-8 paths): a file becomes one row exactly
// as supplied; a folder is expanded with GetSubDirectories2016 and every file found in it or below
// becomes a row (AddFilesOfFolders with "*.*"). Choices where the platform differs: a hidden folder
// is scanned like any other; a file or folder reached through an earlier item of the same drop is
// listed once; an item that has vanished, or a folder that cannot be listed, is skipped. The
// folder scan's own trap reports to reportFailure.
void AddDroppedItems(const std::vector<std::string> &items, EventLoopYield &yield, const AddRows &addRows,
                     const FailureReporter &reportFailure);
