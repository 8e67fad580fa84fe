// The failure report the window's traps show.
#include "app/qt/ErrorReport.h"

#include "helpers/QtDialogs.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {
const QString tag = QStringLiteral("Ostrivo2021/08/31.Form1.PushButton9_Click");
const QString request = QStringLiteral("Please email screenshot of this message to support@kavrintel.example");
} // namespace

// ApplicationErrorText puts the description first, then "\r\n", then "in <tag> at line <n>", then
// "\r\r", then the fixed request. Each check compares whole strings, so any change to a separator
// or to the wording fails here.
TEST(ApplicationErrorTextTest, IsBuiltExactlyFromItsParts)
{
    EXPECT_EQ(
        ApplicationErrorText(QStringLiteral("Ostrivo2021/08/31.Form1.Form_Load"), QStringLiteral("Type mismatch"), 138),
        QStringLiteral("Type mismatch\r\nin Ostrivo2021/08/31.Form1.Form_Load at line 138\r\r") + request);
    EXPECT_EQ(ApplicationErrorText(QStringLiteral("Tolvanic2021/08/31.AddFolder.GetSubDirectories2016"),
                                   QStringLiteral("Path not found"), 334),
              QStringLiteral("Path not found\r\nin Tolvanic2021/08/31.AddFolder.GetSubDirectories2016 at line 334\r\r")
                  + request);
    // A description ending in a line break gives an empty line before the tag's line.
    EXPECT_EQ(ApplicationErrorText(tag, QStringLiteral("Disk full\r\n"), 100),
              QStringLiteral("Disk full\r\n\r\nin ") + tag + QStringLiteral(" at line 100\r\r") + request);
    // An empty description still keeps the leading "\r\n", so the tag's line is always the second
    // line.
    EXPECT_EQ(ApplicationErrorText(tag, QString(), 100),
              QStringLiteral("\r\nin ") + tag + QStringLiteral(" at line 100\r\r") + request);
}

TEST(ApplicationErrorTextTest, LineBreaksShowAsLineBreaksWhileTheTextStaysExact)
{
    // displayLineBreaks turns a "\r\n" pair or a lone "\r" into one "\n" and leaves a bare "\n"
    // alone. For example, "x\ny\r\n\r\nz\r" becomes "x\ny\n\nz\n".
    EXPECT_EQ(displayLineBreaks(QStringLiteral("a\r\nin t at line 1\r\rPlease")),
              QStringLiteral("a\nin t at line 1\n\nPlease"));
    EXPECT_EQ(displayLineBreaks(QStringLiteral("x\ny\r\n\r\nz\r")), QStringLiteral("x\ny\n\nz\n"));
}

TEST(ErrorReportTest, ReportIsAModalWarningWithItsOwnCaption)
{
    // Dialogs asked for while this object lives are recorded in shown, so the report returns at
    // once and its contents can be read back.
    ScriptedDialogs dialogs;
    // This takes std::string arguments. The last check shows it produces the same text as
    // ApplicationErrorText given the equivalent QStrings.
    ReportApplicationError(tag.toStdString(), "Permission denied", 104);
    ASSERT_EQ(dialogs.shown.size(), 1);
    const auto &report = dialogs.shown[0];
    EXPECT_EQ(report.kind, ScriptedDialogs::Shown::Message);
    EXPECT_EQ(report.caption, QStringLiteral("Application Error"));
    EXPECT_EQ(report.icon, Dialogs::Icon::Warning);
    EXPECT_EQ(report.buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(report.text, ApplicationErrorText(tag, QStringLiteral("Permission denied"), 104));
}
