#pragma once

#include <functional>

// Runs an event handler that carries no failure trap (the option and text-box handlers, the
// pointer handlers). A failure inside it ends the handler and is shown as a plain message with
// its description and the application title; the program goes on. Nothing escapes into Qt's
// event dispatch.
void RunWithoutTrap(const std::function<void()> &handler);
