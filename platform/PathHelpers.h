#pragma once

#include <QString>

// Path text: splitting, joining and repairing paths, and judging names. Nothing here touches the
// file system. The helpers take the path style as a parameter so they can be checked with both
// Windows paths (C:\in\photo.pcx, \\server\share) and POSIX paths; the program uses the native style.

enum class PathStyle { Windows, Posix };

PathStyle nativePathStyle();
QChar separatorOf(PathStyle style);

// True when c separates folders: "/" in both styles, and "\" in the Windows style.
bool IsSeparator(QChar c, PathStyle style = nativePathStyle());
bool EndsWithSeparator(const QString &path, PathStyle style = nativePathStyle());

// True when path names the root of a file system tree: one or more separators, or in the Windows
// style a drive root ("C:\", "C:").
bool IsRootFolder(const QString &path, PathStyle style = nativePathStyle());

// The path without trailing separators, except that a root keeps one ("/", "C:\"): "/data//"
// gives "/data", "//" gives "/".
QString WithoutTrailingSeparator(const QString &path, PathStyle style = nativePathStyle());

// The path ending in exactly one separator: "/data//" and "/data" give "/data/", "/" stays "/".
QString WithOneTrailingSeparator(const QString &path, PathStyle style = nativePathStyle());

// The text after the last separator; the whole text when it holds none.
QString GetFileName(const QString &path, PathStyle style = nativePathStyle());

// The text up to and including the last separator; empty text when it holds none.
QString GetFolderPath(const QString &path, PathStyle style = nativePathStyle());

// The text before its last dot; unchanged when empty, without a dot, or when the last dot is the first character.
QString RemoveExtension(const QString &name);

// Doubled separators made single in one left-to-right pass; a leading run of separators is kept
// as the style needs it (two for a Windows network path, one for a POSIX root).
QString CleanBackslashes(const QString &path, PathStyle style = nativePathStyle());

// True when some character of the name is one the program will not handle in a folder name:
// a control character (below 32), a code point from 127 to 159, "?" (63), the replacement
// character U+FFFD that stands for bytes the file-name encoding could not decode, or a lone
// surrogate. Empty text yields false.
bool HasInvalidCharacters(const QString &name);
