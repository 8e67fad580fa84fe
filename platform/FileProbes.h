#pragma once

#include <QString>
#include <QStringList>

// The questions every way of filling the file list asks of the file system.

// The names (no folder part) of the files in folder that match the wildcard pattern ("*.*",
// "*.pcx", matched as a Windows listing would, see platform/WildcardMatch.h) and that the program
// can open for reading (regular files, links followed), in the order the file system gives them. Hidden files are included,
// folders never. The folder may end with a separator or not. A folder that does not exist gives
// an empty list; one that cannot be listed throws Failure (code 70 when permission is denied).
QStringList GetFilesInFolder(const QString &folder, const QString &pattern);

// True when some character of the name is one the program will not handle in a folder name:
// a control character (below 32), a code point from 127 to 159, "?" (63), the replacement
// character U+FFFD that stands for bytes the file-name encoding could not decode, or a lone
// surrogate. Empty text yields false.
bool HasInvalidCharacters(const QString &name);
