#pragma once

#include <QString>

class QProcess;

// Sets up a console program to run without a window of its own: no input, output discarded, error
// output kept for the caller, the program's current folder as working folder.
void PrepareHiddenConsoleProcess(QProcess &process);

// The operating system's error number for a program that could not be started (for instance
// "no such file" or "permission denied"); a general one when the system gives none.
int StartErrorNumber(const QString &program);
