/*
 * Supplies the help text on how an existing output file is treated, as a static string.
 */
#include "codec/CommandLine.h"

const char *outputRulesHelp()
{
    return "An existing output file\n"
           "is replaced only by a complete new PNG, keeps its permissions, and must be a regular\n"
           "file you may write; a symbolic link to one stays a link and the file it names is\n"
           "replaced (another user's link in a shared sticky folder such as /tmp is refused).\n";
}
