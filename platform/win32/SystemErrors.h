#pragma once

#include <string>
#include <string_view>

// The system's own text for a GetLastError() value.
std::string SystemErrorText(unsigned long error);

// Turns a GetLastError() value from a file-system call on path into the program's Failure:
// "Permission denied" (PermissionDenied) and "Path not found" (PathNotFound) where they apply,
// the system's own text otherwise.
[[noreturn]] void throwFileSystemFailure(unsigned long error, std::string_view path);
