/*
 * Checks `RunSummary`, which takes one `record` per input/output pair (or one `recordStopped` per
 * file not reached) and then builds two texts. `message` is the short text, with at most twenty
 * files in each list. `details` holds the full lists without the opening word. An exit code of 0
 * counts as converted and 6 as converted with a warning. Any other code, a start failure or a
 * crash counts as a failure. Outputs that more than one successful conversion wrote are reported
 * separately.
 */
#include "core/RunSummary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
// Builds the outcome of a converter that ran to its end, with its exit code and optional last
// error line; `ending` keeps its default.
ProcessOutcome exited(int code, const std::string &line = {})
{
    ProcessOutcome o;
    o.result = code;
    o.errorLine = line;
    return o;
}
} // namespace

TEST(RunSummary, AllConvertedSaysDoneOnly)
{
    RunSummary summary;
    summary.record(std::string("/in/a.pcx"), std::string("/out/a.png"), exited(0));
    summary.record(std::string("/in/b.pcx"), std::string("/out/b.png"), exited(0));
    EXPECT_EQ(summary.message(), std::string("Done."));
    EXPECT_TRUE(summary.failures().empty());
}

TEST(RunSummary, FailuresNameTheFileAndTheConvertersReason)
{
    RunSummary summary;
    summary.record(std::string("/in/a.pcx"), std::string("/out/a.png"), exited(0));
    // The "pcx2png: " prefix is dropped from the converter's line, while the path and the reason
    // stay.
    summary.record(std::string("/in/bad.pcx"), std::string("/out/bad.png"),
                   exited(3, std::string("pcx2png: /in/bad.pcx: not a PCX file")));
    ProcessOutcome notStarted;
    notStarted.ending = ProcessOutcome::Ending::NotStarted;
    // A process that never started is described by the system message, shown in parentheses.
    notStarted.result = StartErrorValue(2);
    notStarted.systemMessage = std::string("No such file or directory");
    summary.record(std::string("/in/c.pcx"), std::string("/out/c.png"), notStarted);
    ProcessOutcome crashed;
    crashed.ending = ProcessOutcome::Ending::Crashed;
    summary.record(std::string("/in/d.pcx"), std::string("/out/d.png"), crashed);
    // Without an error line, the exit code itself is named.
    summary.record(std::string("/in/e.pcx"), std::string("/out/e.png"), exited(9));

    // The total of 5 includes the one success; failures are listed in the order they were
    // recorded.
    EXPECT_EQ(summary.message(),
              std::string("Done.\n\n"
                          "4 of 5 files could not be converted:\n"
                          "/in/bad.pcx: not a PCX file\n"
                          "/in/c.pcx: the converter could not be started (No such file or directory)\n"
                          "/in/d.pcx: the converter stopped unexpectedly\n"
                          "/in/e.pcx: the converter ended with code 9"));
}

TEST(RunSummary, WarningsAreListedButNotCountedAsFailures)
{
    RunSummary summary;
    summary.record(std::string("/in/cut.pcx"), std::string("/out/cut.png"),
                   exited(6, std::string("pcx2png: /in/cut.pcx: truncated pixel data")));
    EXPECT_TRUE(summary.failures().empty());
    EXPECT_EQ(summary.message(),
              std::string("Done.\n\n"
                          "1 file was converted with a warning (the PNG holds what could be read):\n"
                          "/in/cut.pcx: truncated pixel data"));
}

TEST(RunSummary, OutputsWrittenTwiceAreNamedOnceAndOnlyWhenReallyOverwritten)
{
    RunSummary summary;
    summary.record(std::string("/a/photo.pcx"), std::string("/out/photo.png"), exited(0));
    summary.record(std::string("/b/photo.pcx"), std::string("/out/photo.png"), exited(0));
    // The doubled separator still names the same output, so photo.png is listed once even though
    // three successes wrote it.
    summary.record(std::string("/c/photo.pcx"), std::string("/out//photo.png"), exited(0));
    // A failed conversion leaves the earlier output as it was.
    summary.record(std::string("/a/x.pcx"), std::string("/out/x.png"), exited(0));
    // The second x.png record failed, so x.png does not count as overwritten.
    summary.record(std::string("/b/x.pcx"), std::string("/out/x.png"), exited(2));
    EXPECT_EQ(summary.overwritten().size(), 1u);
    EXPECT_TRUE(summary.message().ends_with(
        std::string("\n\nWritten more than once (each holds the last of its files):\n/out/photo.png")))
        << summary.message();
}

TEST(RunSummary, ListsAtMostTwentyFilesThenHowManyMore)
{
    RunSummary summary;
    for (int i = 1; i <= 23; ++i)
        summary.record("/in/" + std::to_string(i) + ".pcx", "/out/" + std::to_string(i) + ".png",
                       exited(2, "pcx2png: /in/" + std::to_string(i) + ".pcx: cannot open"));
    std::vector<std::string> lines;
    std::istringstream message(summary.message());
    for (std::string line; std::getline(message, line);)
        lines.push_back(line);
    // The lines are "Done.", a blank line, the header, twenty files and "and 3 more.".
    ASSERT_EQ(lines.size(), 1u + 1 + 1 + 20 + 1);
    EXPECT_EQ(lines[2], std::string("23 of 23 files could not be converted:"));
    EXPECT_EQ(lines[3], std::string("/in/1.pcx: cannot open"));
    EXPECT_EQ(lines[22], std::string("/in/20.pcx: cannot open"));
    EXPECT_EQ(lines[23], std::string("and 3 more."));
}

TEST(RunSummary, DetailsNameEveryFileWhereTheMessageStopsAtTwenty)
{
    RunSummary summary;
    for (int i = 1; i <= 60; ++i)
        summary.record("/in/" + std::to_string(i) + ".pcx", "/out/" + std::to_string(i) + ".png",
                       exited(2, "pcx2png: /in/" + std::to_string(i) + ".pcx: cannot open"));
    summary.record(std::string("/in/cut.pcx"), std::string("/out/cut.png"),
                   exited(6, std::string("pcx2png: /in/cut.pcx: truncated pixel data")));
    // With 60 failures and one warning, `message` cuts the failure list at twenty but still adds
    // the warning section after it.
    EXPECT_TRUE(summary.message().ends_with("/in/20.pcx: cannot open\nand 40 more.\n\n"
                                            "1 file was converted with a warning (the PNG holds what could be read):\n"
                                            "/in/cut.pcx: truncated pixel data"))
        << summary.message();

    // `details` starts straight at the header and lists all 60 failures without an "and N more"
    // line.
    std::string expected = "60 of 61 files could not be converted:";
    for (int i = 1; i <= 60; ++i)
        expected += "\n/in/" + std::to_string(i) + ".pcx: cannot open";
    expected += "\n\n1 file was converted with a warning (the PNG holds what could be read):\n"
                "/in/cut.pcx: truncated pixel data";
    EXPECT_EQ(summary.details(), expected);
}

TEST(RunSummary, AStoppedRunSaysStoppedAndNamesWhatWasNotConverted)
{
    RunSummary summary;
    summary.record(std::string("/in/a.pcx"), std::string("/out/a.png"), exited(0));
    // A stopped run opens with "Stopped." and lists the files not reached without reasons; the
    // converted a.pcx is left out.
    summary.recordStopped(std::string("/in/b.pcx"));
    summary.recordStopped(std::string("/in/c.pcx"));
    EXPECT_EQ(summary.message(),
              std::string("Stopped.\n\n"
                          "The run was stopped; 2 files not converted:\n"
                          "/in/b.pcx\n"
                          "/in/c.pcx"));
    EXPECT_TRUE(RunSummary().details().empty()) << "nothing to list behind a plain \"Done.\"";
}
