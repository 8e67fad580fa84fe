#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <unistd.h>

// Permission bits do not bind root, and CI runs the tests as root. A test whose outcome depends on
// them, or on who owns a file, is marked by a test suite name ending in "AsNobody": ctest runs
// exactly those once more as the user "nobody" (the <folder>-unprivileged entries; their filter,
// VALDREMO_AS_NOBODY_FILTER, is set in tests/CMakeLists.txt). Such a test starts with
// SKIP_UNLESS_PERMISSIONS_BIND(): run as root it skips, saying so, and in a suite without the mark
// it fails, since it would then never run where permissions bind.
inline bool inSuiteMarkedAsNobody()
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string_view suite = info ? info->test_suite_name() : "";
    return suite.ends_with("AsNobody");
}

#define SKIP_UNLESS_PERMISSIONS_BIND()                                                                                 \
    if (!inSuiteMarkedAsNobody())                                                                                      \
        GTEST_FAIL() << "a test that needs permissions to bind must be in a suite named ...AsNobody, or it never "     \
                        "runs as nobody";                                                                              \
    else if (geteuid() == 0)                                                                                           \
    GTEST_SKIP() << "permission bits do not bind root; this test runs as nobody in the "                               \
                    "'<folder>-unprivileged' ctest entry"
