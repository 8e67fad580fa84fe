#pragma once

#include <string>

#include <windows.h>

// Writes WTF-8 text to standard error or output (STD_ERROR_HANDLE, STD_OUTPUT_HANDLE): as UTF-16
// to a console, so that every script shows as it is named, and as the bytes themselves to a file
// or pipe, as the Linux build writes them.
void writeConsoleText(DWORD which, const std::string &text);
