#pragma once

#include <string>
#include <string_view>

// Path text (UTF-8): splitting, joining and repairing paths, and judging names. Nothing here
// touches the file system. The helpers take the path style as a parameter so they can be checked
// with both Windows paths (C:\in\photo.pcx, \\server\share) and POSIX paths; the program uses the
// native style, which the platform names.

enum class PathStyle { Windows, Posix };

// The style of the system the program was built for (platform/<system>/NativePathStyle.cpp).
PathStyle nativePathStyle();
char separatorOf(PathStyle style);

// True when c separates folders: "/" in both styles, and "\" in the Windows style.
bool IsSeparator(char c, PathStyle style = nativePathStyle());
bool EndsWithSeparator(std::string_view path, PathStyle style = nativePathStyle());

// True when path names the root of a file system tree: one or more separators, or in the Windows
// style a drive root ("C:\", "C:").
bool IsRootFolder(std::string_view path, PathStyle style = nativePathStyle());

// The path without trailing separators, except that a root keeps one ("/", "C:\"): "/data//"
// gives "/data", "//" gives "/".
std::string WithoutTrailingSeparator(std::string_view path, PathStyle style = nativePathStyle());

// The path ending in exactly one separator: "/data//" and "/data" give "/data/", "/" stays "/".
std::string WithOneTrailingSeparator(std::string_view path, PathStyle style = nativePathStyle());

// The text after the last separator; the whole text when it holds none.
std::string GetFileName(std::string_view path, PathStyle style = nativePathStyle());

// The text up to and including the last separator; empty text when it holds none.
std::string GetFolderPath(std::string_view path, PathStyle style = nativePathStyle());

// The text before its last dot; unchanged when empty, without a dot, or when the last dot is the first character.
std::string RemoveExtension(std::string_view name);

// Doubled separators made single in one left-to-right pass; a leading run of separators is kept
// as the style needs it (two for a Windows network path, one for a POSIX root).
std::string CleanBackslashes(std::string_view path, PathStyle style = nativePathStyle());

// True when some character of the name is one the program will not handle in a folder name:
// a control character (below 32), a code point from 127 to 159, "?" (63), the replacement
// character U+FFFD, or bytes that are no UTF-8 (which is how a name the file-name encoding could
// not decode, or a lone surrogate, arrives). Empty text yields false.
bool HasInvalidCharacters(std::string_view name);
