#pragma once

#include "core/ErrorTrap.h"

#include <string>
#include <vector>

class EventLoopYield;
class VisitedFolders;

// Expands a folder list (UTF-8 paths) in place. Every entry ends with one separator. With
// recursive true the list gains every sub-folder at any depth, breadth-first: the entries given,
// then their direct sub-folders grouped by parent in the parents' order, then the next level, and
// so on; within one parent they come in the natural order of their names (NaturalLess). With
// recursive false only the direct sub-folders are added.
//
// Rules, per folder: a path of 260 or more characters (UTF-16 units) is not opened; a folder whose
// attribute value is exactly 22 or 1046 (a hidden system folder, or a junction to one, as Windows
// reports them) is not entered (a root always is); a sub-folder whose name has 260 or more
// characters, holds invalid characters (HasInvalidCharacters) or "?" is skipped. A folder that
// cannot be listed because permission is denied or it is gone is taken out of the list, so no
// files are listed there either; other listing failures leave it in. A folder that links already
// led to (by identity, see VisitedFolders) is not added again, so link loops end. Failures outside
// the listing go to reportFailure with the procedure tag
// "Tolvanic2021/08/31.AddFolder.GetSubDirectories2016" and the walk goes on.
//
// visited carries what was already reached across several calls (one drop of several folders);
// the entries given are recorded in it first. yield gets a turn for every folder opened, every
// sub-folder listed and every folder appended.
void GetSubDirectories2016(std::vector<std::string> &folders, bool recursive, EventLoopYield &yield,
                           const FailureReporter &reportFailure, VisitedFolders *visited = nullptr);
void GetSubDirectories2016(std::vector<std::string> &folders, bool recursive, const FailureReporter &reportFailure);
