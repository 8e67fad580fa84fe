/*
 * Checks the text that RunSummary builds from recorded outcomes, its failure list and its list of
 * outputs written more than once. An exit with code 0 counts as converted. Code 6 with an error
 * line counts as a warning. Other codes, a failed start and a crash count as failures. Error lines
 * lose their leading "pcx2png: " before they are listed.
 */
#include "conversion/RunSummary.h"

#include <gtest/gtest.h>

namespace {
// Only the code and the error line are set; ending keeps its default, which these tests treat as a
// normal exit.
ProcessOutcome exited(int code, const QString &line = {})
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
    summary.record(QStringLiteral("/in/a.pcx"), QStringLiteral("/out/a.png"), exited(0));
    summary.record(QStringLiteral("/in/b.pcx"), QStringLiteral("/out/b.png"), exited(0));
    EXPECT_EQ(summary.message(), QStringLiteral("Done."));
    EXPECT_TRUE(summary.failures().isEmpty());
}

TEST(RunSummary, FailuresNameTheFileAndTheConvertersReason)
{
    RunSummary summary;
    summary.record(QStringLiteral("/in/a.pcx"), QStringLiteral("/out/a.png"), exited(0));
    summary.record(QStringLiteral("/in/bad.pcx"), QStringLiteral("/out/bad.png"),
                   exited(3, QStringLiteral("pcx2png: /in/bad.pcx: not a PCX file")));
    ProcessOutcome notStarted;
    notStarted.ending = ProcessOutcome::Ending::NotStarted;
    notStarted.result = StartErrorValue(2);
    notStarted.systemMessage = QStringLiteral("No such file or directory");
    summary.record(QStringLiteral("/in/c.pcx"), QStringLiteral("/out/c.png"), notStarted);
    ProcessOutcome crashed;
    crashed.ending = ProcessOutcome::Ending::Crashed;
    summary.record(QStringLiteral("/in/d.pcx"), QStringLiteral("/out/d.png"), crashed);
    summary.record(QStringLiteral("/in/e.pcx"), QStringLiteral("/out/e.png"), exited(9));

    // Five recorded, four failed: the header counts failures against all records, and each line
    // follows the order of record().
    EXPECT_EQ(summary.message(),
              QStringLiteral("Done.\n\n"
                             "4 of 5 files could not be converted:\n"
                             "/in/bad.pcx: not a PCX file\n"
                             "/in/c.pcx: the converter could not be started (No such file or directory)\n"
                             "/in/d.pcx: the converter stopped unexpectedly\n"
                             "/in/e.pcx: the converter ended with code 9"));
}

TEST(RunSummary, WarningsAreListedButNotCountedAsFailures)
{
    RunSummary summary;
    summary.record(QStringLiteral("/in/cut.pcx"), QStringLiteral("/out/cut.png"),
                   exited(6, QStringLiteral("pcx2png: /in/cut.pcx: truncated pixel data")));
    // A warning is listed under its own header but does not appear in failures().
    EXPECT_TRUE(summary.failures().isEmpty());
    EXPECT_EQ(summary.message(),
              QStringLiteral("Done.\n\n"
                             "1 file was converted with a warning (the PNG holds what could be read):\n"
                             "/in/cut.pcx: truncated pixel data"));
}

TEST(RunSummary, OutputsWrittenTwiceAreNamedOnceAndOnlyWhenReallyOverwritten)
{
    RunSummary summary;
    summary.record(QStringLiteral("/a/photo.pcx"), QStringLiteral("/out/photo.png"), exited(0));
    summary.record(QStringLiteral("/b/photo.pcx"), QStringLiteral("/out/photo.png"), exited(0));
    // "/out//photo.png" names the same file as "/out/photo.png", so the path is compared after
    // normalising and photo.png is listed once.
    summary.record(QStringLiteral("/c/photo.pcx"), QStringLiteral("/out//photo.png"), exited(0));
    // A failed conversion leaves the earlier output as it was.
    summary.record(QStringLiteral("/a/x.pcx"), QStringLiteral("/out/x.png"), exited(0));
    // Exit code 2 means x.png was not written a second time, so it is not counted as overwritten.
    summary.record(QStringLiteral("/b/x.pcx"), QStringLiteral("/out/x.png"), exited(2));
    EXPECT_EQ(summary.overwritten().size(), 1);
    EXPECT_TRUE(summary.message().endsWith(
        QStringLiteral("\n\nWritten more than once (each holds the last of its files):\n/out/photo.png")))
        << summary.message().toStdString();
}

TEST(RunSummary, ListsAtMostTwentyFilesThenHowManyMore)
{
    RunSummary summary;
    for (int i = 1; i <= 23; ++i)
        summary.record(QStringLiteral("/in/%1.pcx").arg(i), QStringLiteral("/out/%1.png").arg(i),
                       exited(2, QStringLiteral("pcx2png: /in/%1.pcx: cannot open").arg(i)));
    const QStringList lines = summary.message().split(QLatin1Char('\n'));
    // 24 lines in all: "Done.", a blank line, the header, 20 files, and "and 3 more." for the
    // remaining 23 - 20.
    ASSERT_EQ(lines.size(), 1 + 1 + 1 + 20 + 1);
    EXPECT_EQ(lines[2], QStringLiteral("23 of 23 files could not be converted:"));
    EXPECT_EQ(lines[3], QStringLiteral("/in/1.pcx: cannot open"));
    EXPECT_EQ(lines[22], QStringLiteral("/in/20.pcx: cannot open"));
    EXPECT_EQ(lines[23], QStringLiteral("and 3 more."));
}
