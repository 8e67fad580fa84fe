// pcx2png: converts PCX images to PNG files.
#include "codec/AtomicOutputFile.h"
#include "codec/BatchConversion.h"
#include "codec/CommandLine.h"
#include "codec/PcxToPng.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    // Installed first, so the handlers are in place before any output file can exist.
    AtomicOutputFile::installSignalCleanup();
    const CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (cl.action) {
    case CommandLine::Action::Help:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::puts("pcx2png " PCX2PNG_VERSION);
        return 0;
    case CommandLine::Action::Convert:
        break;
    }
    // Only Convert reaches this point; Help and Version return earlier, so they still print
    // alongside a bad argument.
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pcx2png: %s (see pcx2png --help)\n", cl.error.c_str());
        return toInt(ExitCode::Usage);
    }

    ConversionOptions options;
    options.fitWithin = cl.fitWithin;
    // The batch's exit code becomes the process's exit code.
    return convertAll(cl.inputs, cl.output, options, cl.jobs);
}
