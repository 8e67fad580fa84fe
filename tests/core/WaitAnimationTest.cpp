#include "core/WaitAnimation.h"

#include <gtest/gtest.h>

#include <optional>

TEST(WaitAnimation, TextStaysUntilFiftyTicksThenCountsTheTicksBeyond)
{
    EXPECT_FALSE(WaitAnimation::textAt(1, "Processing: a.pcx"));
    EXPECT_FALSE(WaitAnimation::textAt(49, "Processing: a.pcx"));
    EXPECT_EQ(WaitAnimation::textAt(50, "Processing: a.pcx"), "Processing: a.pcx, Please wait.. 0");
    EXPECT_EQ(WaitAnimation::textAt(61, "Processing: a.pcx"), "Processing: a.pcx, Please wait.. 11");
    // Without a saved text there is no leading comma.
    EXPECT_EQ(WaitAnimation::textAt(50, ""), "Please wait.. 0");
    EXPECT_EQ(WaitAnimation::textAt(52, ""), "Please wait.. 2");
}

TEST(WaitAnimation, BarMovesOnlyEveryHundredFiftyTicksAfterTheFirstFifty)
{
    for (int ticks : {1, 49, 51, 100, 199, 201, 349})
        EXPECT_FALSE(WaitAnimation::valueAt(ticks, 25, 4)) << ticks;
    EXPECT_TRUE(WaitAnimation::valueAt(50, 25, 4));
    EXPECT_TRUE(WaitAnimation::valueAt(200, 25, 4));
    EXPECT_TRUE(WaitAnimation::valueAt(350, 25, 4));
}

TEST(WaitAnimation, BarStepsTowardsTheCapWithHalvesRoundedToEven)
{
    struct Case {
        int fileCount, startValue;
        std::initializer_list<int> valuesAtEachStep; // ticks 50, 200, 350, ...
    };
    const Case cases[] = {
        // Four files, second file: step 2.5 -> 2, cap 25 + 25 - 2 = 48.
        {4, 25, {25, 27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 48, 48}},
        // Two files: step 5, cap 50 + 50 - 5 = 95.
        {2, 50, {50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 95}},
        // Twenty files: step 0.5 rounds to 0, the bar stays.
        {20, 40, {40, 40, 40}},
        // Six files: share 16.67, step 1.67 -> 2, cap nearbyint(16.67 + 17 - 2) = 32.
        {6, 17, {17, 19, 21, 23, 25, 27, 29, 31, 32, 32}},
        // One file starts at 100: the computed value passes 100, the bar stays at its maximum.
        {1, 100, {100, 100, 100}},
    };
    for (const Case &c : cases) {
        int ticks = 50;
        for (int expected : c.valuesAtEachStep) {
            EXPECT_EQ(WaitAnimation::valueAt(ticks, c.startValue, c.fileCount), std::optional<int>(expected))
                << "files " << c.fileCount << " start " << c.startValue << " ticks " << ticks;
            ticks += 150;
        }
    }
}
