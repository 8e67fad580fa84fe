#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

// Permission bits do not bind root, and CI runs the tests as root. A test whose outcome depends on
// them has "Permissions" in its suite or test name: ctest runs those once more as the user
// "nobody" (the <folder>-unprivileged entries, see tests/CMakeLists.txt). Run as root they say so.
#define SKIP_UNLESS_PERMISSIONS_BIND()                                                                                 \
    if (geteuid() == 0)                                                                                                \
    GTEST_SKIP() << "permission bits do not bind root; this test runs as nobody in the "                               \
                    "'<folder>-unprivileged' ctest entry"
