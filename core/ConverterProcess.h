#pragma once

#include "core/InstalledConverter.h"
#include "core/ProcessOutcome.h"

#include <functional>
#include <string>
#include <vector>

// Runs the installed converter, one process at a time, with an argument list (never through a
// shell and without a console window), and reports how it ended without blocking the window.
class ConverterProcess
{
public:
    virtual ~ConverterProcess() = default;

    using Ended = std::function<void(const ProcessOutcome &outcome)>;

    // Starts converter with arguments (UTF-8). ended is called once, from the window's event loop
    // and never from inside start(): with the exit code and the first line of error output, or
    // with Ending::NotStarted and the system's reason when it could not be started.
    virtual void start(const InstalledConverter &converter, const std::vector<std::string> &arguments, Ended ended) = 0;

    // Ends the running process without reporting it: asks it to end (it removes its unfinished
    // output), and kills it when it has not gone soon after. Returns once it has gone.
    virtual void stop() = 0;
};
