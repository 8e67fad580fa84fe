/*
 * Loads the converter bytes embedded as a resource in the program's own module and copies them
 * into a string.
 */
#include "platform/win32/ConverterResource.h"

#include "core/Failure.h"

#include <windows.h>

std::string ReadConverterResource()
{
    constexpr int PayloadId = 101;
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(PayloadId), L"CUSTOM");
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    const auto *bytes = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
    const DWORD size = resource ? SizeofResource(nullptr, resource) : 0;
    // A missing resource and an empty one are both reported as not found.
    if (!bytes || size == 0)
        throw Failure("Resource not found: CUSTOM 101 (the converter)", ErrorNumber::PathNotFound);
    return std::string(bytes, size);
}
