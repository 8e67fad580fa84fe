// The failure report and the trap the trapped procedures share.
#include "helpers/ErrorTrap.h"
#include "platform/Failure.h"
#include "helpers/QtDialogs.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// The tag is copied verbatim after "in " in every report.
const QString tag = QStringLiteral("Ostrivo2021/08/31.Form1.PushButton9_Click");
// Every report ends with this fixed sentence.
const QString request = QStringLiteral("Please email screenshot of this message to support@kavrintel.example");
} // namespace

// The layout is the description, CR LF, "in TAG at line N", two bare CRs, then the request; an
// empty description still leaves the leading CR LF.
TEST(ApplicationErrorTextTest, IsBuiltExactlyFromItsParts)
{
    EXPECT_EQ(ApplicationErrorText(QStringLiteral("Ostrivo2021/08/31.Form1.Form_Load"), QStringLiteral("Type mismatch"), 138),
              QStringLiteral("Type mismatch\r\nin Ostrivo2021/08/31.Form1.Form_Load at line 138\r\r") + request);
    EXPECT_EQ(ApplicationErrorText(QStringLiteral("Tolvanic2021/08/31.AddFolder.GetSubDirectories2016"),
                                   QStringLiteral("Path not found"), 334),
              QStringLiteral("Path not found\r\nin Tolvanic2021/08/31.AddFolder.GetSubDirectories2016 at line 334\r\r")
                  + request);
    // A description ending in a line break gives an empty line before the tag's line.
    EXPECT_EQ(ApplicationErrorText(tag, QStringLiteral("Disk full\r\n"), 100),
              QStringLiteral("Disk full\r\n\r\nin ") + tag + QStringLiteral(" at line 100\r\r") + request);
    EXPECT_EQ(ApplicationErrorText(tag, QString(), 100), QStringLiteral("\r\nin ") + tag + QStringLiteral(" at line 100\r\r") + request);
}

TEST(ApplicationErrorTextTest, LineBreaksShowAsLineBreaksWhileTheTextStaysExact)
{
    // Each CR LF and each lone CR becomes one LF, and existing LFs stay; "x\ny\r\n\r\nz\r" becomes
    // "x\ny\n\nz\n".
    EXPECT_EQ(displayLineBreaks(QStringLiteral("a\r\nin t at line 1\r\rPlease")),
              QStringLiteral("a\nin t at line 1\n\nPlease"));
    EXPECT_EQ(displayLineBreaks(QStringLiteral("x\ny\r\n\r\nz\r")), QStringLiteral("x\ny\n\nz\n"));
}

// ScriptedDialogs collects each dialog shown while it lives, so the report's caption, icon,
// buttons and text can be read back.
TEST(ErrorTrapTest, ReportIsAModalWarningWithItsOwnCaption)
{
    ScriptedDialogs dialogs;
    ReportApplicationError(tag, QStringLiteral("Permission denied"), 104);
    ASSERT_EQ(dialogs.shown.size(), 1);
    const auto &report = dialogs.shown[0];
    EXPECT_EQ(report.kind, ScriptedDialogs::Shown::Message);
    EXPECT_EQ(report.caption, QStringLiteral("Application Error"));
    EXPECT_EQ(report.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(report.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(report.text, ApplicationErrorText(tag, QStringLiteral("Permission denied"), 104));
}

// run returns true when the body finishes and false when it throws. Any thrown type (Failure,
// std::exception, even an int) is caught and reported with the trap's tag and the given line, and
// later statements still run.
TEST(ErrorTrapTest, FailingStatementIsReportedAndTheNextOneRuns)
{
    ScriptedDialogs dialogs;
    ErrorTrap trap(tag);
    QStringList ran;
    QString kept = QStringLiteral("before");

    EXPECT_TRUE(trap.run(100, [&] { ran << "100"; }));
    EXPECT_FALSE(trap.run(102, [&] {
        throw Failure(QStringLiteral("Path not found"), Failure::PathNotFound);
        // Never reached: nothing after the throw in a failing statement runs.
        kept = QStringLiteral("assigned");
    }));
    EXPECT_FALSE(trap.run(104, [&] { throw std::runtime_error("disk on fire"); }));
    EXPECT_FALSE(trap.run(106, [&] { throw 42; }));
    EXPECT_TRUE(trap.run(108, [&] { ran << "108"; }));

    EXPECT_EQ(ran, QStringList({"100", "108"}));
    EXPECT_EQ(kept, QStringLiteral("before")); // the failed statement produced nothing
    const auto reports = dialogs.messages();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0].text, ApplicationErrorText(tag, QStringLiteral("Path not found"), 102));
    // A std::exception's what() text becomes the description.
    EXPECT_EQ(reports[1].text, ApplicationErrorText(tag, QStringLiteral("disk on fire"), 104));
    // A throw that is no exception has no description, so only the report's ending is fixed.
    EXPECT_TRUE(reports[2].text.endsWith(QStringLiteral("at line 106\r\r") + request));
}

// test returns the predicate's own value and shows nothing when it does not throw; a throwing
// predicate is reported and counts as true.
TEST(ErrorTrapTest, FailingDecisionTestTakesTheTrueBranch)
{
    ScriptedDialogs dialogs;
    ErrorTrap trap(tag);
    EXPECT_TRUE(trap.test(142, [] { return true; }));
    EXPECT_FALSE(trap.test(142, [] { return false; }));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    EXPECT_TRUE(trap.test(142, []() -> bool { throw Failure(QStringLiteral("Object required")); }));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, ApplicationErrorText(tag, QStringLiteral("Object required"), 142));
}

TEST(ErrorTrapTest, LoopGoesOnAfterAFailingPass)
{
    ScriptedDialogs dialogs;
    ErrorTrap trap(QStringLiteral("Tolvanic2021/08/31.AddFolder.GetSubDirectories2016"));
    int passes = 0;
    for (int i = 0; i < 4; ++i) {
        trap.run(110, [&] {
            if (i % 2)
                throw Failure(QStringLiteral("Permission denied"), Failure::PermissionDenied);
        });
        trap.run(112, [&] { ++passes; });
    }
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(dialogs.messages().size(), 2);
}
