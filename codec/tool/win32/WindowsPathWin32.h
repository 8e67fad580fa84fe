#pragma once

#include <string>

#include <windows.h>

// The form of `path` that the W functions take without the 260-character limit: absolute, with the
// "\\?\" prefix ("\\?\UNC\server\share\..." for a share). GetFullPathNameW makes it absolute and
// resolves "." and "..", "/" and trailing dots and spaces as Windows always does, so that the
// prefix changes nothing but the length limit. A path that already has a prefix stays as it is.
// Empty, with `error` set, when no such path can be made.
std::wstring extendedLengthPath(const std::string &path, DWORD &error);

// Whether a path names a device rather than a file: the device namespace ("\\.\COM1", what
// GetFullPathNameW makes of "NUL"), or a reserved name as the last component, with or without an
// extension (NUL, CON, PRN, AUX, COM1-9, LPT1-9, CONIN$, CONOUT$; "nul.png" is the NUL device on
// Windows 10).
bool namesDevice(const std::wstring &path);

// The last component of a Windows path.
std::wstring lastComponent(const std::wstring &path);
