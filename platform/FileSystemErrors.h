#pragma once

#include <QString>

// The system's own text for an errno value, e.g. "No such file or directory".
QString SystemErrorText(int error);

// Turns an errno value from a file-system call on path into the program's Failure: "Permission
// denied" (code 70) and "Path not found" (code 76) where they apply, the system's own text otherwise.
[[noreturn]] void throwFileSystemFailure(int error, const QString &path);
