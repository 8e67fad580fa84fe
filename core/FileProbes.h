#pragma once

#include <string>
#include <string_view>

// What the program asks the file system about one path (UTF-8). Nothing here changes a file.
// Implemented once per system (platform/<system>/FileProbes.cpp).

// True when the last-modified time of the path can be read (links followed).
bool FileExists(std::string_view path);

// True when the path names a folder; false when not, or when its attributes cannot be read.
bool IsFolder(std::string_view path);

// Windows attribute values. Windows reports them itself; elsewhere they are synthesized from the
// file system's own metadata, so that rules written against exact values keep their meaning:
//   1 read-only   the user may not write it
//   2 hidden      (elsewhere: the name begins with ".")
//   4 system      (never set elsewhere)
//  16 folder
//  32 archive     (elsewhere: every regular file)
// 1024 reparse     a junction or symbolic link (elsewhere: a symbolic link, with 16 or 32 from what it points to)
namespace FileAttribute {
enum : int { ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32, ReparsePoint = 1024 };
}

// The attribute value of path. A trailing separator is ignored, so a link to a folder reads as a
// link. Throws Failure with PathNotFound (76) or PermissionDenied (70) when it cannot be read.
int FileAttributesOf(std::string_view path);

// The path made absolute and clean (no "." or ".." steps, no doubled separators), in the form in
// which two names of one file compare equal: letter case is folded where the system ignores it.
std::string ComparablePath(std::string_view path);

// False when a file of this name can never carry the hidden attribute, which spares reading the
// attributes of most files of a big folder (elsewhere only a name beginning with "." is hidden).
bool NameMayBeHidden(std::string_view name);
