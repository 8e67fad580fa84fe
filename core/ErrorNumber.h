#pragma once

// Every error number the program gives a failure, in one place. The numbers are those the
// failure report shows after "Error" (see ARCHITECTURE.md, "Errors"); the converter's own exit
// codes are codec/ExitCode.h, and a converter that could not be started reads as
// StartErrorValue (core/ProcessOutcome.h).
enum class ErrorNumber : int {
    Unspecified = 0,       // a failure without a number of its own (the system's text says what)
    DivisionByZero = 11,   // the list emptied while a run computes its progress
    TypeMismatch = 13,     // a stored setting that is no truth value
    PermissionDenied = 70, // the file system or a safety check refused
    PathNotFound = 76,     // a path that does not exist, or stopped being what it was
};
