/*
 * The Windows wording of the help paragraph on which existing outputs may be replaced.
 */
#include "codec/CommandLine.h"

const char *outputRulesHelp()
{
    return "An existing output file\n"
           "is replaced only by a complete new PNG and must be a file you may write: a read-only\n"
           "file, a folder, a link or a device name (NUL, CON, COM1) is refused.\n";
}
