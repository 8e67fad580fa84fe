#pragma once

#include <string>

// File names travel through the codec as 8-bit text. On Windows they are UTF-16 at the edge (the
// wide command line, the W functions) and WTF-8 inside: UTF-8 that also carries the unpaired
// surrogates a Windows name may hold, so that every name converts back to the very same name.
std::string narrowFromWide(const std::wstring &wide);
std::wstring wideFromNarrow(const std::string &narrow);
