/*
 * On POSIX builds only the forward slash separates path components.
 */
#include "codec/PathSyntax.h"

const char *const PathSeparators = "/";
