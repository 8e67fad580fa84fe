#pragma once

#include <string>

// The converter the program carries: resource 101 of type "CUSTOM" in the program's own file, as
// bytes. Throws Failure (PathNotFound) when the program carries none.
std::string ReadConverterResource();
