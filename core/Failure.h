#pragma once

#include "core/ErrorNumber.h"

#include <stdexcept>
#include <string>

// A statement that failed: the description the platform call, conversion or component gave
// (UTF-8), and its error number where one is known.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const std::string &description, ErrorNumber code = ErrorNumber::Unspecified)
        : std::runtime_error(description), code_(code)
    {}

    std::string description() const { return what(); }
    ErrorNumber code() const { return code_; }

private:
    ErrorNumber code_;
};
