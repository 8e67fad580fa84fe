// pcx2png.exe: converts PCX images to PNG files. The wide command line is taken as WTF-8 text (see
// WideTextWin32.h), so every name reaches the W functions exactly as it was given.
#include "codec/BatchConversion.h"
#include "codec/CommandLine.h"
#include "codec/ConsoleTextWin32.h"
#include "codec/PcxToPng.h"
#include "codec/WideTextWin32.h"

#include <string>
#include <vector>

#include <windows.h>

namespace {

// Ctrl+C and Ctrl+Break end the process at once, every conversion with it; the system then
// deletes each temporary output, as they are all marked for deletion until moved into place.
BOOL WINAPI endAtOnce(DWORD event)
{
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        ::TerminateProcess(::GetCurrentProcess(), 0xC000013A); // STATUS_CONTROL_C_EXIT, as Windows ends it
        return TRUE;
    }
    return FALSE;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    ::SetConsoleCtrlHandler(endAtOnce, TRUE);
    // No "insert a disk" or "cannot read from the device" boxes for a drive without a medium.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(narrowFromWide(argv[i]));

    const CommandLine cl = parseCommandLine(args);
    switch (cl.action) {
    case CommandLine::Action::Help:
        writeConsoleText(STD_OUTPUT_HANDLE, helpText());
        return 0;
    case CommandLine::Action::Version:
        writeConsoleText(STD_OUTPUT_HANDLE, "pcx2png " PCX2PNG_VERSION "\n");
        return 0;
    case CommandLine::Action::Convert:
        break;
    }
    if (!cl.error.empty()) {
        writeConsoleText(STD_ERROR_HANDLE, "pcx2png: " + cl.error + " (see pcx2png --help)\n");
        return toInt(ExitCode::Usage);
    }

    ConversionOptions options;
    options.fitWithin = cl.fitWithin;
    return convertAll(cl.inputs, cl.output, options, cl.jobs);
}
