#pragma once

// The characters that end a folder name in a path on this platform: "/" on POSIX systems; "\\",
// "/" and the ":" of a drive ("C:photo.pcx") on Windows. One definition per platform.
extern const char *const PathSeparators;
