#pragma once

#include <string>

// Whether /dev/shm is a tmpfs this user may write: output safety is tested there too.
bool writableTmpfsAtDevShm();

// Whether the file system of `folder` makes unnamed temporary files (O_TMPFILE).
bool supportsUnnamedFiles(const std::string &folder);
