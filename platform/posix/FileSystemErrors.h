#pragma once

#include <string>
#include <string_view>

// The system's own text for an errno value, e.g. "No such file or directory".
std::string SystemErrorText(int error);

// Turns an errno value from a file-system call on path into the program's Failure: "Permission
// denied" (PermissionDenied) and "Path not found" (PathNotFound) where they apply, the system's own
// text otherwise.
[[noreturn]] void throwFileSystemFailure(int error, std::string_view path);
