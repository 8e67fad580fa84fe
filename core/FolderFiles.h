#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ErrorTrap;
class EventLoopYield;

// Hands rows (UTF-8 paths) to the list; called with batches, never with an empty one.
using AddRows = std::function<void(const std::vector<std::string> &rows)>;

// The files of each folder of a folder list (entries end with one separator) that match the
// pattern become rows, folder by folder in list order and, within a folder, in the natural order
// of their names (NaturalLess: as a file manager lists them, file2 before file10). A name
// beginning with "~" is skipped; a file is taken only when the program can open it for reading
// and its attribute value is not exactly 34 (hidden archive); the row is folder, separator and
// name through CleanBackslashes.
//
// Rows go to addRows in batches, each batch just before the event loop gets its turn, so the
// list fills while the window stays responsive. With a trap, each step runs under it with the
// scan's line labels (a folder whose listing fails is reported at 122); without one, a folder or
// file that cannot be read is skipped silently.
void AddFilesOfFolders(const std::vector<std::string> &folders, std::string_view pattern, EventLoopYield &yield,
                       const AddRows &addRows, ErrorTrap *trap = nullptr);
