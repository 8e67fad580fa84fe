#pragma once

// The exit codes of pcx2png. Callers (the conversion run) rely on these values.
enum class ExitCode : int {
    Converted = 0,       // PNG written
    Usage = 1,           // bad command line
    InputUnreadable = 2, // input missing, not a regular file, no permission, read error
    NotPcx = 3,          // not a PCX file, or an invalid / unsupported header
    OutputFailed = 4,    // the PNG could not be written (the target is left as it was)
    SameFile = 5,        // refused: the output path names the input file itself
    Truncated = 6,       // pixel data ended early: PNG written, missing pixels are index 0 / black
};

inline int toInt(ExitCode code)
{
    return static_cast<int>(code);
}
