#pragma once

#include "core/ProcessOutcome.h"

#include <functional>
#include <string>

#include <windows.h>

// Starts exactly `program` (no search) with `commandLine`, no console window, its output read
// through a pipe, inside a job that ends it with this program. Waits for its end while the window's
// messages are handled; `tick` is called every 100 ms with the number of ticks so far. When
// `cancelled` turns true the process is ended (reported as Crashed, "ended when the window closed").
ProcessOutcome LaunchConverter(const std::wstring &program, const std::wstring &commandLine,
                               const std::function<void(int ticks)> &tick, const std::function<bool()> &cancelled);
