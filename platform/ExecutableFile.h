#pragma once

#include <QString>

// The file name under which a program called `baseName` is stored on this system.
QString ExecutableFileName(const QString &baseName);

// Lets the owner read, write and run the file, and nobody else anything. Throws Failure on error.
void MakeOwnerExecutable(const QString &path);
