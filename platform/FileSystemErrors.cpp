/*
 * Turns errno values from file-system calls into Failure exceptions, using the error numbers the
 * program checks for: permission denied, path not found, or unspecified with the system's own
 * text.
 */
#include "platform/FileSystemErrors.h"

#include "core/Failure.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void throwFileSystemFailure(int error, const QString &path)
{
    switch (error) {
    case EACCES:
    case EPERM:
        throw Failure(QStringLiteral("Permission denied: %1").arg(path).toStdString(), ErrorNumber::PermissionDenied);
    // Missing components, overlong names and link loops all count as path not found.
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        throw Failure(QStringLiteral("Path not found: %1").arg(path).toStdString(), ErrorNumber::PathNotFound);
    default:
        // Any other error keeps the unspecified code and uses strerror's text, decoded from the
        // local 8-bit encoding.
        throw Failure(QStringLiteral("%1: %2").arg(path, SystemErrorText(error)).toStdString());
    }
}
