#pragma once

#include <functional>
#include <string>

#include <windows.h>

// How one converter process ended.
struct ConverterOutcome {
    enum class Ending { Exited, NotStarted, Ended };
    Ending ending = Ending::NotStarted;
    DWORD exitCode = 0;
    std::wstring lastErrorLine; // the converter's last line on stderr
    std::wstring systemMessage; // why it could not be started
};

// Starts exactly `program` (no search) with `commandLine`, no console window, stderr read through a
// pipe, inside a job that ends it with this program. Waits for its end while the window's messages
// are handled; `tick` is called every 100 ms with the number of ticks so far. When `cancelled`
// turns true the process is ended and the call returns Ended.
ConverterOutcome RunConverter(const std::wstring &program, const std::wstring &commandLine,
                              const std::function<void(int ticks)> &tick, const std::function<bool()> &cancelled);
