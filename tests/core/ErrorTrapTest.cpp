// The trap the trapped procedures share: statements under line labels, a failure handed to the
// reporter, and the procedure going on with the next statement.
#include "core/ErrorTrap.h"

#include "core/Failure.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
// The trap hands this tag back unchanged in every report.
const std::string tag = "Ostrivo2021/08/31.Form1.PushButton9_Click";

// Keeps every report the trap hands over.
struct RecordedReports {
    struct Report {
        std::string procedureTag;
        std::string description;
        int lineLabel = 0;
    };

    // The reporter captures this, so a RecordedReports must outlive any trap that uses it.
    FailureReporter reporter()
    {
        return [this](const std::string &procedureTag, const std::string &description, int lineLabel) {
            list.push_back({procedureTag, description, lineLabel});
        };
    }

    std::vector<Report> list;
};
} // namespace

TEST(ErrorTrapTest, FailingStatementIsReportedAndTheNextOneRuns)
{
    RecordedReports reports;
    ErrorTrap trap(tag, reports.reporter());
    std::vector<std::string> ran;
    std::string kept = "before";

    EXPECT_TRUE(trap.run(100, [&] { ran.push_back("100"); }));
    // run() returns false on failure, and the rest of the failing statement, here the assignment
    // after the throw, never runs.
    EXPECT_FALSE(trap.run(102, [&] {
        throw Failure("Path not found", ErrorNumber::PathNotFound);
        kept = "assigned";
    }));
    // A standard exception is reported by its message; a thrown value that is no exception, as in
    // the next case, is reported as "Unknown error".
    EXPECT_FALSE(trap.run(104, [&] { throw std::runtime_error("disk on fire"); }));
    EXPECT_FALSE(trap.run(106, [&] { throw 42; }));
    EXPECT_TRUE(trap.run(108, [&] { ran.push_back("108"); }));

    EXPECT_EQ(ran, std::vector<std::string>({"100", "108"}));
    EXPECT_EQ(kept, "before"); // the failed statement produced nothing
    ASSERT_EQ(reports.list.size(), 3u);
    const struct {
        std::string description;
        int label;
    } expected[] = {{"Path not found", 102}, {"disk on fire", 104}, {"Unknown error", 106}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reports.list[i].procedureTag, tag);
        EXPECT_EQ(reports.list[i].description, expected[i].description);
        EXPECT_EQ(reports.list[i].lineLabel, expected[i].label);
    }
}

TEST(ErrorTrapTest, FailingDecisionTestTakesTheTrueBranch)
{
    RecordedReports reports;
    ErrorTrap trap(tag, reports.reporter());
    // When the condition does not throw, test() returns its value and reports nothing.
    EXPECT_TRUE(trap.test(142, [] { return true; }));
    EXPECT_FALSE(trap.test(142, [] { return false; }));
    EXPECT_TRUE(reports.list.empty());

    // A throwing condition is reported and counts as true, so the true branch is taken.
    EXPECT_TRUE(trap.test(142, []() -> bool { throw Failure("Object required"); }));
    ASSERT_EQ(reports.list.size(), 1u);
    EXPECT_EQ(reports.list[0].description, "Object required");
    EXPECT_EQ(reports.list[0].lineLabel, 142);
}

TEST(ErrorTrapTest, LoopGoesOnAfterAFailingPass)
{
    RecordedReports reports;
    ErrorTrap trap("Tolvanic2021/08/31.AddFolder.GetSubDirectories2016", reports.reporter());
    int passes = 0;
    for (int i = 0; i < 4; ++i) {
        // Passes 1 and 3 throw, giving two reports, yet the next statement still runs on all four
        // passes.
        trap.run(110, [&] {
            if (i % 2)
                throw Failure("Permission denied", ErrorNumber::PermissionDenied);
        });
        trap.run(112, [&] { ++passes; });
    }
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(reports.list.size(), 2u);
}

TEST(ErrorTrapTest, QuietTrapSkipsTheFailingStatementAndCountsAFailingTestAsNotPassed)
{
    // A trap built without a tag or reporter reports nothing. Unlike a reporting trap, it counts a
    // throwing condition as false.
    ErrorTrap quiet;
    int after = 0;
    EXPECT_FALSE(quiet.run(100, [] { throw Failure("Permission denied"); }));
    EXPECT_TRUE(quiet.run(102, [&] { ++after; }));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(quiet.test(104, [] { return true; }));
    // This is the reverse of a reporting trap, where the same failure would yield true.
    EXPECT_FALSE(quiet.test(104, []() -> bool { throw std::runtime_error("gone"); }));
}
