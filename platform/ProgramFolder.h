#pragma once

#include <QString>

// A QString face of core/ProgramFolder.h for the Qt callers.

// The folder of the program's executable, without a trailing separator. Everything that lies
// beside the program (the pointer pictures, the skin, the sample images) is found from here.
QString ProgramFolder();

// The full path of a file or folder beside the program, e.g. BesideProgram("HAND-M.CUR").
QString BesideProgram(const QString &relativePath);

// Tests point the program at a folder of their own; empty text restores the executable's folder.
void SetProgramFolderOverride(const QString &folder);
