#pragma once

#include <QString>

// Windows-style attribute values, synthesized from the file system's own metadata so that rules
// written against exact attribute values keep their meaning on every platform:
//   1 read-only   the user may not write it
//   2 hidden      the name begins with "."
//   4 system      never set here
//  16 folder
//  32 archive     every regular file
//1024 reparse     a symbolic link (with 16 or 32 from what it points to)
namespace FileAttribute {
enum : int { ReadOnly = 1, Hidden = 2, System = 4, Directory = 16, Archive = 32, ReparsePoint = 1024 };
}

// The attribute value of path. A trailing separator is ignored, so a link to a folder reads as a
// link. Throws Failure with code 76 (path not found) or 70 (permission denied) when it cannot be read.
int FileAttributesOf(const QString &path);
