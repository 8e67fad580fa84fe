#pragma once

#include <string>

#include <windows.h>

// The reason a Windows error gives, in the words the Linux build uses for the same failure where
// there is one ("No such file or directory", "Permission denied"), else the system's own text.
std::string windowsErrorText(DWORD error);
