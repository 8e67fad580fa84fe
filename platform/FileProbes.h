#pragma once

#include <QString>

// What the program asks the file system about one path or name. Nothing here changes a file.

// True when the last-modified time of the path can be read.
bool FileExists(const QString &path);

// True when the path names a folder; false when not, or when its attributes cannot be read.
bool IsFolder(const QString &path);

// Windows-style attribute values, synthesized from the file system's own metadata so that rules
// written against exact attribute values keep their meaning on every platform:
//   1 read-only   the user may not write it
//   2 hidden      the name begins with "."
//   4 system      never set here
//  16 folder
//  32 archive     every regular file
// 1024 reparse     a symbolic link (with 16 or 32 from what it points to)
namespace FileAttribute {
enum : int { ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32, ReparsePoint = 1024 };
}

// The attribute value of path. A trailing separator is ignored, so a link to a folder reads as a
// link. Throws Failure with code 76 (path not found) or 70 (permission denied) when it cannot be read.
int FileAttributesOf(const QString &path);

// True when name, inside the open folder folderFd (from dirfd(), or AT_FDCWD for a path), is an
// existing regular file (links followed) that this process may open for reading. The type is
// decided first, without opening anything: a FIFO, a device node or a socket is never opened.
// Only a regular file is opened for reading, and closed at once.
// listedAsRegular: the folder listing gave the name's type as a regular file (not a link), which
// spares a step on the bulk of a big folder.
bool CanOpenFileAt(int folderFd, const char *name, bool listedAsRegular = false);
