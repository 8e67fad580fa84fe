#pragma once

#include <string>
#include <string_view>

// Letter case folded away, for comparing names the way the system compares file names
// ("PHOTO.PCX" and "photo.pcx" fold to the same text). UTF-8 in and out.
std::string CaseFolded(std::string_view text);

// The platform's folding for text that is not plain ASCII (platform/<system>/TextCase.cpp).
// CaseFolded folds ASCII itself and hands everything else here.
std::string SystemCaseFolded(std::string_view text);
