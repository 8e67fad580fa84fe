/*
 * A test that only passes, showing the codec test binary builds and links.
 */
#include <gtest/gtest.h>

TEST(Codec, Builds) { SUCCEED(); }
