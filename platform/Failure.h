#pragma once

#include <QString>

#include <stdexcept>

// A statement that failed: the description the platform call, conversion or component gave, and
// its error number where one is known (70 permission denied, 76 path not found, ...).
class Failure : public std::runtime_error
{
public:
    enum Code { Unspecified = 0, TypeMismatch = 13, PermissionDenied = 70, PathNotFound = 76 };

    explicit Failure(const QString &description, int code = Unspecified)
        : std::runtime_error(description.toStdString()), description_(description), code_(code)
    {}

    const QString &description() const { return description_; }
    int code() const { return code_; }

private:
    QString description_;
    int code_;
};
