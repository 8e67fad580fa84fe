#pragma once

#include <cstdint>
#include <string>

// How one converter process ended.
struct ProcessOutcome {
    enum class Ending { Exited, Crashed, NotStarted };

    Ending ending = Ending::Exited;
    // The exit code; for a process that could not be started the error value (StartErrorValue).
    int result = 0;
    // The first line the process wrote to its error output, without the line break (UTF-8).
    std::string errorLine;
    // What the system said when the process could not be started or stopped abnormally (UTF-8).
    std::string systemMessage;
};

// The value returned for a program that cannot be started: 0x80040000 plus the start error's
// number, taken as a signed 32-bit integer (a large negative number).
constexpr int StartErrorValue(int errorNumber)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(0x80040000u) + static_cast<std::uint32_t>(errorNumber));
}
