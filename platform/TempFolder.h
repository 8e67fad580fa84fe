#pragma once

#include <QString>

// The temporary folder: the environment variable "TEMP" when it is set and not empty, otherwise the
// system's temporary folder. No trailing separator is added or removed.
QString TemporaryFolder();
