#pragma once

#include <string>
#include <vector>

// One argument quoted so that CommandLineToArgvW and the C runtime read it back unchanged:
// backslashes count only before a quote, and a quote inside is escaped.
std::wstring QuoteArgument(const std::wstring &argument);

// The program path and the arguments as one command line, each quoted.
std::wstring BuildCommandLine(const std::wstring &program, const std::vector<std::wstring> &arguments);
