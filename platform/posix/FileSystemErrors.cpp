/*
 * Turns errno values into the program's Failure exceptions, giving permission and missing-path
 * codes their own error numbers.
 */
#include "platform/posix/FileSystemErrors.h"

#include "core/Failure.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

void throwFileSystemFailure(int error, std::string_view path)
{
    const std::string shown(path);
    switch (error) {
    case EACCES:
    case EPERM:
        throw Failure("Permission denied: " + shown, ErrorNumber::PermissionDenied);
    // A missing step, a step that is not a folder, an overlong name and a link loop all read as a
    // missing path.
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        throw Failure("Path not found: " + shown, ErrorNumber::PathNotFound);
    default:
        throw Failure(shown + ": " + SystemErrorText(error));
    }
}
