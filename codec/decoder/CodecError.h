#pragma once

#include "codec/ExitCode.h"

#include <stdexcept>
#include <string>

// A failure of one conversion, carrying the exit code it maps to and a one-line reason.
class CodecError : public std::runtime_error
{
public:
    CodecError(ExitCode code, const std::string &reason) : std::runtime_error(reason), code_(code) {}
    ExitCode code() const { return code_; }

private:
    ExitCode code_;
};
